#pragma once
// A text label in a TrueType font file (such as "fonts/times.ttf") or a system font
// (such as "Arial"). Headless it draws nothing; its content size comes from a fixed text
// metric so layouts that fit text into boxes are testable: each line is 0.55 x size wide
// per code point, and each line is 1.2 x size high. The text colour is the node colour.
// Anchored at its centre. Main thread only.

#include <string>
#include <string_view>

#include "platform/Node.h"

namespace platform {

class LabelTTF : public Node {
 public:
  static constexpr float kAdvancePerCodePoint = 0.55f;  // times the font size
  static constexpr float kLineHeight = 1.2f;            // times the font size

  // A font file missing from the assets writes a "missing asset" log line; the label is
  // made all the same.
  static RefPtr<LabelTTF> create(std::string text, std::string fontName, float fontSize);
  LabelTTF(std::string text, std::string fontName, float fontSize);

  const std::string& string() const { return text_; }
  void setString(std::string text);
  const std::string& fontName() const { return fontName_; }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);

  // The metric: the widest line by code points, and the number of lines ("\n"-separated).
  static Size measure(std::string_view text, float fontSize);
  static bool isSystemFont(std::string_view fontName);

  std::string_view typeName() const override { return "LabelTTF"; }

 private:
  void updateSize() { setContentSize(measure(text_, fontSize_)); }

  std::string text_;
  std::string fontName_;
  float fontSize_;
};

}  // namespace platform

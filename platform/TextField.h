#pragma once
// A one-line text input in a font (a file or a system font such as "Arial"): its text,
// or its placeholder while the text is empty, in a label child at its lower-left corner. A tap on
// it attaches the keyboard; one field holds the keyboard at a time. Typed text arrives through
// insertText() and deleteBackward() (the host's keyboard, or a test), only while
// attached. Invalid UTF-8 and control characters are refused; with the length limit on,
// the text holds at most maxLength code points. The listener hears attach, detach,
// insert and delete. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/LabelTTF.h"
#include "platform/Node.h"
#include "platform/TouchListener.h"

namespace platform {

class TextField : public Node {
 public:
  enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
  using EventListener = std::function<void(TextField* sender, EventType type)>;

  static RefPtr<TextField> create(std::string placeholder, std::string fontName, float fontSize);
  TextField(std::string placeholder, std::string fontName, float fontSize);
  ~TextField() override;

  const std::string& string() const { return text_; }
  // Keeps only the valid, printable code points of text, up to the length limit.
  void setString(std::string_view text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  std::size_t codePointCount() const { return codePoints_; }

  Color4B textColor() const { return textColor_; }
  void setTextColor(Color4B color);
  Color4B placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(Color4B color);
  LabelTTF* label() const { return label_.get(); }

  bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
  std::size_t maxLength() const { return maxLength_; }
  void setMaxLength(std::size_t length) { maxLength_ = length; }

  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

  // Takes the keyboard (from the field that held it); false when it cannot (the field is
  // not running).
  bool attachWithIME();
  void detachWithIME();
  bool isAttached() const { return attached() == this; }
  static TextField* attached();

  // Appends text while attached; false, with nothing added, when the field is detached or
  // the text holds invalid UTF-8 or a control character. The enter key ("\n" alone)
  // detaches the keyboard. At the length limit only the code points that fit are added.
  bool insertText(std::string_view text);
  // Removes the last code point while attached; false when there is none.
  bool deleteBackward();

  void setEventListener(EventListener listener) { listener_ = std::move(listener); }

  std::string_view typeName() const override { return "TextField"; }

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  void notify(EventType type);
  void refreshLabel();
  void setText(std::string text);
  // The touch area: the content size, or the label's while that is zero.
  bool isHit(Vec2 world) const;

  std::string text_;
  std::size_t codePoints_ = 0;
  std::string placeholder_;
  Color4B textColor_{255, 255, 255, 255};
  Color4B placeholderColor_{166, 166, 166, 255};
  RefPtr<LabelTTF> label_;
  bool maxLengthEnabled_ = false;
  std::size_t maxLength_ = 0;
  bool touchEnabled_ = true;
  EventListener listener_;
  std::shared_ptr<TouchListener> touchListener_;
};

}  // namespace platform

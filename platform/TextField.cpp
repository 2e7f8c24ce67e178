/*
 * Keeps a string of UTF-8 text, its code point count and a label in step, and lets one field at a
 * time receive typed input. A touch that begins and ends on a running field attaches it;
 * insertText() and deleteBackward() then edit the text and tell the listener. Both edits and
 * setString() go through setText(), which recounts and redraws, so the count and the label cannot
 * lag behind the text. The current holder is a single pointer shared by all fields.
 */
#include "platform/TextField.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/InputDispatcher.h"
#include "platform/NodeVisibility.h"

namespace platform {
namespace {

// Does not own the field. It is null while no field is attached, and the destructor clears it so
// that it never dangles.
TextField* keyboardHolder = nullptr;

struct CodePoint {
  char32_t value;
  std::size_t length;  // in bytes
};

// The code point that starts at byte i, or nothing when the bytes there are not valid
// UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::optional<CodePoint> decodeAt(std::string_view text, std::size_t i) {
  // The lead byte gives the length and the top bits; each following byte adds six more. For C3 A9,
  // C3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9 with length 2. Leads C0 and C1 could only
  // start overlong two-byte forms, so they are refused here and the overlong test below needs just
  // lengths 3 and 4.
  const auto lead = static_cast<std::uint8_t>(text[i]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    return CodePoint{lead, 1};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return CodePoint{value, length};
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The code points of text when every one is valid and printable.
std::optional<std::vector<CodePoint>> printableCodePoints(std::string_view text) {
  std::vector<CodePoint> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto point = decodeAt(text, i);
    if (!point || isControl(point->value)) return std::nullopt;
    points.push_back(*point);
    i += point->length;
  }
  return points;
}

std::size_t countCodePoints(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes. This equals the number of code points only
  // for valid UTF-8, which the callers of setText() ensure by checking first.
  for (const char c : text) count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

RefPtr<TextField> TextField::create(std::string placeholder, std::string fontName, float fontSize) {
  return makeRef<TextField>(std::move(placeholder), std::move(fontName), fontSize);
}

TextField::TextField(std::string placeholder, std::string fontName, float fontSize)
    : placeholder_(std::move(placeholder)),
      label_(LabelTTF::create({}, std::move(fontName), fontSize)),
      touchListener_(TouchListener::create()) {
  setAnchorPoint({0.5f, 0.5f});
  label_->setAnchorPoint({0, 0});
  addChild(label_);
  refreshLabel();
  touchListener_->setSwallowTouches(true);
  touchListener_->onBegan = [this](const Touch& touch) {
    return touchEnabled_ && isShownInTree(*this) && isHit(touch.location());
  };
  touchListener_->onEnded = [this](const Touch& touch) {
    // The finger may have left the field since the touch began, so the place where it lifts is
    // tested again.
    if (isHit(touch.location())) attachWithIME();
  };
}

TextField::~TextField() {
  // Clears the pointer without notifying, since a listener must not be handed a field that is
  // being destroyed.
  if (keyboardHolder == this) keyboardHolder = nullptr;
}

TextField* TextField::attached() { return keyboardHolder; }

void TextField::onEnter() { InputDispatcher::shared().addTouchListener(*this, touchListener_); }

void TextField::onExit() { detachWithIME(); }

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  refreshLabel();
}

void TextField::setTextColor(Color4B color) {
  textColor_ = color;
  refreshLabel();
}

void TextField::setPlaceholderColor(Color4B color) {
  placeholderColor_ = color;
  refreshLabel();
}

void TextField::refreshLabel() {
  const bool empty = text_.empty();
  const Color4B colour = empty ? placeholderColor_ : textColor_;
  label_->setString(empty ? placeholder_ : text_);
  label_->setColor({colour.r, colour.g, colour.b});
  label_->setOpacity(colour.a);
}

bool TextField::isHit(Vec2 world) const {
  const Size size = contentSize() == Size{} ? label_->contentSize() : contentSize();
  return Rect(Vec2{}, size).containsPoint(convertToNodeSpace(world));
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  codePoints_ = countCodePoints(text_);
  refreshLabel();
}

void TextField::setString(std::string_view text) {
  // Invalid bytes and control characters are dropped, one at a time.
  std::string kept;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && !(maxLengthEnabled_ && count >= maxLength_);) {
    const auto point = decodeAt(text, i);
    if (!point || isControl(point->value)) {
      // Advancing one byte is enough even for a longer control character: for U+0085 (C2 85) the
      // first pass drops C2, and the next finds 85, which is no valid lead byte, and drops it too.
      ++i;
      continue;
    }
    kept.append(text.substr(i, point->length));
    ++count;
    i += point->length;
  }
  setText(std::move(kept));
}

bool TextField::attachWithIME() {
  if (!isRunning()) return false;
  if (keyboardHolder == this) return true;
  // The old holder goes first, while the pointer still names it, because detachWithIME() does
  // nothing for a field that is not the holder. Its listener thus hears the detach before this
  // field's listener hears the attach.
  if (keyboardHolder) keyboardHolder->detachWithIME();
  keyboardHolder = this;
  notify(EventType::AttachWithIme);
  return true;
}

void TextField::detachWithIME() {
  if (keyboardHolder != this) return;
  // Cleared before the notification, so the listener already sees the field as detached.
  keyboardHolder = nullptr;
  notify(EventType::DetachWithIme);
}

bool TextField::insertText(std::string_view text) {
  if (!isAttached() || text.empty()) return false;
  if (text == "\n") {
    detachWithIME();
    return true;
  }
  const auto points = printableCodePoints(text);
  if (!points) return false;
  std::size_t take = points->size();
  if (maxLengthEnabled_) {
    // With a limit of 10 and 8 code points present, typing 5 takes 2. The comparison keeps the
    // unsigned subtraction from wrapping when the text is already longer than the limit, as after
    // the limit was lowered.
    take = std::min(take, maxLength_ > codePoints_ ? maxLength_ - codePoints_ : 0);
  }
  if (take == 0) return false;
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < take; ++k) bytes += (*points)[k].length;
  setText(text_ + std::string(text.substr(0, bytes)));
  notify(EventType::InsertText);
  return true;
}

bool TextField::deleteBackward() {
  if (!isAttached() || text_.empty()) return false;
  // Steps back from the last byte over continuation bytes to the lead byte. For 61 C3 A9 the cut
  // moves from 2 to 1, leaving only 61.
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<std::uint8_t>(text_[cut]) & 0xC0) == 0x80) --cut;
  setText(text_.substr(0, cut));
  notify(EventType::DeleteBackward);
  return true;
}

void TextField::notify(EventType type) {
  if (!listener_) return;
  // The listener may drop the last other reference to this field, or replace the listener while it
  // runs. The extra reference and the copied function keep both alive until the call returns.
  const RefPtr<TextField> keepAlive(this);
  const EventListener listener = listener_;
  listener(this, type);
}

}  // namespace platform

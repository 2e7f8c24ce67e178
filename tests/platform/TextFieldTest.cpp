/*
 * Drives a text field through the two singletons a real frame would use: the director runs a scene
 * that holds the field, and the input dispatcher delivers taps to it. The fixture's listener
 * records each event of that field in order, so a test can check both the resulting text and how
 * it came about. Typing calls work only while the field holds the keyboard, whereas setting the
 * string directly needs no keyboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Scene.h"
#include "platform/TextField.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

using Event = TextField::EventType;

class TextFieldTest : public testing::PlatformTest {
 protected:
  TextFieldTest() {
    Director::shared().runWithScene(scene);
    field->setAnchorPoint({0, 0});
    // With the anchor at its lower left corner, the field covers x 100 to 300 and y 100 to 140.
    // The tap at (150, 120) therefore hits it and the one at (50, 50) misses.
    field->setContentSize({200, 40});
    field->setPosition(100, 100);
    field->setEventListener([this](TextField*, Event e) { events.push_back(e); });
    scene->addChild(field);
  }
  // The base fixture ends the scene, which detaches the keyboard, after events is gone.
  ~TextFieldTest() override { field->setEventListener({}); }

  RefPtr<Scene> scene = Scene::create();
  RefPtr<TextField> field = TextField::create("Your name", "Arial", 30);
  std::vector<Event> events;
};

TEST_F(TextFieldTest, ATapAttachesTheKeyboardAndTypingNeedsIt) {
  EXPECT_FALSE(field->insertText("a"));     // no keyboard yet
  InputDispatcher::shared().tap({50, 50});  // outside
  EXPECT_FALSE(field->isAttached());
  InputDispatcher::shared().tap({150, 120});
  EXPECT_TRUE(field->isAttached());
  EXPECT_TRUE(field->insertText("Ann"));
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->string(), "An");
  EXPECT_TRUE(field->insertText("\n"));  // the enter key closes the keyboard
  EXPECT_FALSE(field->isAttached());
  // The refused insert before the keyboard was attached leaves no event. The newline is accepted,
  // yet it shows up only as the detach, not as a second InsertText.
  EXPECT_EQ(events, (std::vector<Event>{Event::AttachWithIme, Event::InsertText,
                                        Event::DeleteBackward, Event::DetachWithIme}));

  // One field holds the keyboard at a time; leaving the stage gives it up.
  auto other = TextField::create("", "Arial", 30);
  scene->addChild(other);
  field->attachWithIME();
  other->attachWithIME();
  EXPECT_EQ(TextField::attached(), other.get());
  EXPECT_EQ(events.back(), Event::DetachWithIme);
  // The local reference keeps the removed field alive, so the keyboard is given up because the
  // field left the scene, not because it was destroyed.
  scene->removeChild(other.get());
  EXPECT_EQ(TextField::attached(), nullptr);
}

TEST_F(TextFieldTest, TheLengthLimitCountsCodePointsAndBadTextIsRefused) {
  field->setMaxLengthEnabled(true);
  field->setMaxLength(5);
  field->attachWithIME();
  struct Case {
    const char* name;
    std::string typed;
    bool accepted;
    std::string after;
  };
  // The cases build on each other's text: 4 code points, then room for one of "abc", then none.
  // The literals are split before "a" because a hex escape would otherwise swallow it as a further
  // digit.
  const Case cases[] = {
      {"two-byte and three-byte code points: 4 of them", "Ng\xc6\xb0\xe1\xbb\x9d", true,
       "Ng\xc6\xb0\xe1\xbb\x9d"},
      {"only what fits is added", "abc", true,
       "Ng\xc6\xb0\xe1\xbb\x9d"
       "a"},
      {"at the limit nothing is added", "x", false,
       "Ng\xc6\xb0\xe1\xbb\x9d"
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field->insertText(c.typed), c.accepted);
    EXPECT_EQ(field->string(), c.after);
  }
  EXPECT_EQ(field->codePointCount(), 5u);
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_TRUE(field->deleteBackward());  // removes the whole three-byte code point
  EXPECT_EQ(field->string(), "Ng\xc6\xb0");

  // The field now holds 3 of its 5 code points, so there is room and the content alone causes the
  // refusal. A bad text is refused whole: the leading "a" of "a\tb" is not kept either.
  const std::string refused[] = {
      "\xff",          // not UTF-8
      "\xc0\x80",      // overlong
      "\xed\xa0\x80",  // a surrogate
      "\xe1\xbb",      // cut short
      "a\tb",          // a control character
      std::string("a\0b", 3),
      "\xc2\x85",  // a C1 control
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(field->insertText(text));
  }
  EXPECT_EQ(field->string(), "Ng\xc6\xb0");
}

TEST_F(TextFieldTest, SetStringKeepsOnlyPrintableTextAndThePlaceholderShowsWhileEmpty) {
  EXPECT_EQ(field->label()->string(), "Your name");
  field->setTextColor({0, 255, 0, 255});
  EXPECT_EQ(field->label()->color(), (Color3B{166, 166, 166}));  // placeholder colour
  field->setMaxLengthEnabled(true);
  field->setMaxLength(4);
  // The control character and the invalid byte are dropped before the limit is applied: "Abcdef"
  // remains and is cut to 4 code points, "Abcd".
  field->setString(
      "A\x01\xff"
      "bcdef");
  EXPECT_EQ(field->string(), "Abcd");
  EXPECT_EQ(field->label()->string(), "Abcd");
  EXPECT_EQ(field->label()->color(), (Color3B{0, 255, 0}));
  field->setString("");
  EXPECT_EQ(field->label()->string(), "Your name");
}

}  // namespace
}  // namespace platform

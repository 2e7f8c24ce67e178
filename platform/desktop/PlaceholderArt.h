#pragma once
// Placeholder art: every picture and sheet frame painted from its name and size alone, so
// the game can be seen and played without its art files. Card faces show the rank and
// suit that the card id means (rank = id / 4 from the 3 up to the 2, suit = id % 4:
// spades, clubs, diamonds, hearts) in one of nine face styles; card backs are patterned in
// eight styles; buttons are rounded rectangles with the words of their names, bright when
// active and grey when disabled; pictures of a language show their words; the pictures the
// game writes its own text on show none; avatars, chips, coins and effect frames are simple
// shapes, the frames of one animation stepping visibly.
// The same name and size always give the same pixels. Main thread only (the fonts).

#include <string_view>

#include "platform/desktop/Canvas.h"
#include "platform/desktop/FontLibrary.h"

namespace platform::desktop {

class PlaceholderArt {
 public:
  explicit PlaceholderArt(FontLibrary& fonts) : fonts_(fonts) {}

  // name: the picture file or the frame name; the size in pixels.
  Canvas paint(std::string_view name, int width, int height);

 private:
  FontLibrary& fonts_;
};

}  // namespace platform::desktop

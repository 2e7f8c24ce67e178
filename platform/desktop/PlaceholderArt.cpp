#include "platform/desktop/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

using Color = Color4B;

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGold{240, 200, 70, 255};

// The product is meant to wrap at 32 bits. Going through unsigned char makes a non-ASCII byte hash
// alike whether char is signed or not. Unlike std::hash, the result is the same on any platform,
// so colours picked from it do not change between builds.
std::uint32_t hashOf(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::uint8_t channel(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255.0f), 0L, 255L));
}

// Hue in degrees, saturation and value in [0, 1].
Color hsv(float hue, float saturation, float value, std::uint8_t alpha = 255) {
  // Brings any hue into [0, 360): -30 becomes 330 and 480 becomes 120. The inner fmod alone keeps
  // the sign of its input, and a negative hue would pick the wrong sector in the switch below.
  hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
  const float c = value * saturation;
  // The hue circle has six sectors of 60 degrees. In each, one channel gets c, one gets x, which
  // rises or falls across the sector, and one stays 0; m then lifts all three. Hue 120 with
  // saturation 0.65 and value 0.5 gives c = 0.325, x = 0 and m = 0.175, so the colour is (0.175,
  // 0.5, 0.175), a green.
  const float x = c * (1 - std::abs(std::fmod(hue / 60.0f, 2.0f) - 1));
  const float m = value - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60.0f)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {channel(r + m), channel(g + m), channel(b + m), alpha};
}

// One key gives one of 360 whole-degree hues, so pictures that share a key share a colour. Two
// different keys may still land on the same hue.
Color hueOf(std::string_view key, float saturation = 0.6f, float value = 0.75f) {
  return hsv(static_cast<float>(hashOf(key) % 360), saturation, value);
}

// Towards black (factor < 1) or towards white (factor > 1).
Color shade(Color c, float factor) {
  // A factor of 0.5 turns 200 into 100. A factor of 1.5 moves 100 halfway through the remaining
  // 155, cut down to 177. From 2 upwards the result is white, and alpha is left as it was.
  const auto mix = [factor](std::uint8_t v) {
    return factor <= 1 ? static_cast<std::uint8_t>(v * factor)
                       : static_cast<std::uint8_t>(v + (255 - v) * std::min(factor - 1, 1.0f));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

Color withAlpha(Color c, std::uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

// None means that the name holds no state word. paint() takes any other value as the sign of a
// button, even when the name has no "btn" in it.
enum class State { None, Active, Disabled, Normal, On, Off };

// A picture's name taken apart: folder and extension dropped, the words between '_' and
// '-', the state and language words and the numbers set aside.
struct ArtName {
  // The whole name without folder and extension, numbers and state words included. Prefix tests
  // and some of the colour hashes use it.
  std::string base;
  std::vector<std::string> words;
  // In the order they stand in the name, and never negative, since '-' separates words. The
  // painters index tables with these numbers and rely on that.
  std::vector<int> numbers;
  State state = State::None;
  std::string language;

  bool has(std::string_view word) const {
    return std::find(words.begin(), words.end(), word) != words.end();
  }
  bool contains(std::string_view part) const { return base.find(part) != std::string::npos; }
  // The last number is the one that counts as frame or style. A name without numbers gives the
  // fallback, so its painter draws frame 0.
  int number(int fallback = 0) const { return numbers.empty() ? fallback : numbers.back(); }
  std::string title() const {
    std::string text;
    for (const std::string& word : words) {
      // These words tell the kind of picture, not its caption: "btn_new_game" reads "New Game".
      if (word == "btn" || word == "button" || word == "txt" || word == "ms") continue;
      if (!text.empty()) text += ' ';
      text += word;
      // The word has just been appended, so its first letter lies its own length before the end.
      // word[0] exists because parseName() stores no empty words.
      text[text.size() - word.size()] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return text;
  }
};

// For example, "ui/btn_play_vi_2_active.png" gives the base "btn_play_vi_2_active", the words
// "btn" and "play", the number 2, the language "vi" and the state Active. If a name holds two
// state words or two language words, the later one wins.
ArtName parseName(std::string_view name) {
  ArtName art;
  const auto slash = name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Just a lower-case ".png" is taken off. Any other ending stays attached to the last word, which
  // then does not match as a number, state or language.
  if (base.ends_with(".png")) base.remove_suffix(4);
  art.base = std::string(base);
  std::size_t start = 0;
  // The bound includes the end itself: after a trailing separator, start equals the size, where
  // substr() is still valid and yields an empty word that is skipped. The loop is left when no
  // further separator is found.
  while (start <= base.size()) {
    const auto cut = base.find_first_of("_- ", start);
    const std::string_view word =
        base.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (!word.empty()) {
      int value = 0;
      const auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
      // Only a word that is a number to its last character counts. "x2" and "10k" stay words,
      // which the "x2" test in paint() depends on, and so does a number too large for an int.
      if (parsed.ec == std::errc() && parsed.ptr == word.data() + word.size()) {
        art.numbers.push_back(value);
      } else if (word == "active") {
        art.state = State::Active;
      } else if (word == "disable" || word == "dissable") {
        art.state = State::Disabled;
      } else if (word == "normal") {
        art.state = State::Normal;
      } else if (word == "on") {
        art.state = State::On;
      } else if (word == "off") {
        art.state = State::Off;
      } else if (word == "vi" || word == "en") {
        art.language = std::string(word);
      } else {
        art.words.emplace_back(word);
      }
    }
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return art;
}

// ---- Cards.

struct FaceStyle {
  Color paper;
  Color border;
  // Colours both the centre ornament and the pips that count the style.
  Color accent;
};

// Style numbers beyond the table wrap around. The 9 is repeated in the pip count of
// paintCardFace(), so the two must change together.
constexpr std::array<FaceStyle, 9> kFaceStyles{{
    {{252, 252, 248, 255}, {40, 40, 40, 255}, {200, 170, 60, 255}},
    {{255, 236, 190, 255}, {160, 110, 20, 255}, {215, 165, 40, 255}},
    {{205, 225, 255, 255}, {30, 60, 150, 255}, {90, 130, 220, 255}},
    {{205, 245, 215, 255}, {20, 120, 60, 255}, {70, 180, 110, 255}},
    {{255, 212, 225, 255}, {150, 30, 70, 255}, {220, 90, 130, 255}},
    {{228, 212, 255, 255}, {90, 40, 150, 255}, {150, 110, 220, 255}},
    {{215, 215, 215, 255}, {90, 90, 90, 255}, {140, 140, 140, 255}},
    {{255, 222, 195, 255}, {190, 85, 15, 255}, {240, 140, 60, 255}},
    {{245, 245, 180, 255}, {120, 100, 10, 255}, {190, 170, 40, 255}},
}};

// Indexed by card / 4, from the three up to the two.
constexpr std::array<const char*, 13> kRanks{"3", "4", "5", "6", "7", "8", "9",
                                             "10", "J", "Q", "K", "A", "2"};
// Indexed by card % 4. The two black suits must come first, because the ink colour is chosen by
// suit < 2.
constexpr std::array<const char*, 4> kSuits{"\u2660", "\u2663", "\u2666", "\u2665"};

void paintCardFace(Canvas& c, FontLibrary& fonts, int style, int card) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const FaceStyle& look = kFaceStyles[static_cast<std::size_t>(style) % kFaceStyles.size()];
  // The border is a full-size shape that the paper then covers, leaving a band 6% of the width
  // around it.
  c.fillRoundedRect({0, 0, w, h}, 0.08f * w, look.border);
  const float edge = 0.06f * w;
  c.fillRoundedRect({edge, edge, w - 2 * edge, h - 2 * edge}, 0.06f * w, look.paper);
  // The style's ornament around the centre: a ring, a diamond or a frame.
  const Vec2 centre{w / 2, h * 0.52f};
  const float r = 0.3f * w;
  const Color ornament = withAlpha(look.accent, 150);
  switch (style % 3) {
    case 0: c.strokeEllipse(centre, r, r * 1.15f, 0.03f * w, ornament); break;
    case 1: {
      // Corners in order around the outline: top, right, bottom, left. Swapping two of them would
      // make the polygon cross itself.
      const Vec2 diamond[4] = {{centre.x, centre.y - 1.3f * r}, {centre.x + r, centre.y},
                               {centre.x, centre.y + 1.3f * r}, {centre.x - r, centre.y}};
      c.fillPolygon(diamond, withAlpha(look.accent, 70));
      break;
    }
    default: c.fillRoundedRect({centre.x - r, centre.y - 1.2f * r, 2 * r, 2.4f * r}, 0.1f * w,
                               withAlpha(look.accent, 70));
  }
  // Nine styles: as many accent pips along the bottom edge as the style's number plus one.
  for (int i = 0; i <= style % 9; ++i) {
    // The row starts 0.14 of the width from the left and steps by 0.07, so the ninth pip of style
    // 8 stands at 0.70, still inside the border.
    c.fillEllipse({edge + 0.08f * w + i * 0.07f * w, h - edge - 0.045f * w}, 0.022f * w,
                  0.022f * w, look.accent);
  }
  // Cards are numbered rank by rank, four suits to a rank. Card 47 has rank 11 and suit 3, the ace
  // of hearts; card 51 is the two of hearts, and 52 wraps to the three of spades.
  const int rank = (card / 4) % 13;
  const int suit = card % 4;
  const Color ink = suit < 2 ? Color{25, 25, 30, 255} : Color{205, 25, 35, 255};
  // Sizes follow the height, so they may come out as 0 on a tiny canvas. FontLibrary raises such a
  // size to 1 pixel.
  TTF_Font* rankFont = fonts.artFont(static_cast<int>(0.24f * h));
  TTF_Font* pipFont = fonts.artFont(static_cast<int>(0.2f * h));
  TTF_Font* bigFont = fonts.artFont(static_cast<int>(0.44f * h));
  c.drawText(rankFont, kRanks[rank], {0.22f * w, 0.15f * h}, 0.36f * w, ink);
  c.drawText(pipFont, kSuits[suit], {0.22f * w, 0.33f * h}, 0.36f * w, ink);
  c.drawText(rankFont, kRanks[rank], {0.78f * w, 0.78f * h}, 0.36f * w, ink);
  c.drawText(bigFont, kSuits[suit], centre, 0.7f * w, ink);
}

// One colour for each pattern in paintCardBack(). Both are picked by the style modulo 8, so style
// 8 looks like style 0.
constexpr std::array<Color, 8> kBackColours{{{170, 30, 40, 255},
                                             {30, 60, 160, 255},
                                             {20, 120, 60, 255},
                                             {100, 40, 140, 255},
                                             {40, 40, 50, 255},
                                             {200, 100, 20, 255},
                                             {20, 130, 140, 255},
                                             {120, 70, 30, 255}}};

void paintCardBack(Canvas& c, int style) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float k = w / 100.0f;  // pattern sizes are for a 100-pixel-wide card
  const Color base = kBackColours[static_cast<std::size_t>(style) % kBackColours.size()];
  const Color light = shade(base, 1.45f);
  c.fillRoundedRect({0, 0, w, h}, 0.08f * w, kWhite);
  const Rect inner{0.07f * w, 0.07f * w, w - 0.14f * w, h - 0.14f * w};
  c.fillRoundedRect(inner, 0.05f * w, base);
  const float cx = w / 2;
  const float cy = h / 2;
  // A remainder in [0, period) for negative values too: -3 with period 12 gives 9. The x - y of
  // the lattice goes below zero, and a plain fmod would then return negative values that all pass
  // the "less than" tests and flood the area with the light colour.
  const auto wrap = [](float v, float period) { return std::fmod(std::fmod(v, period) + period, period); };
  // Tells for a point whether it takes the light colour. The lambdas hold references to k, wrap,
  // inner and cx, so the pattern must not outlive this call.
  std::function<bool(float, float)> pattern;
  switch (style % 8) {
    // Diagonal stripes, 5 units wide and repeating every 12 units along x.
    case 0: pattern = [&](float x, float y) { return wrap(x + y, 12 * k) < 5 * k; }; break;
    case 1:
      pattern = [&](float x, float y) {
        // A checkerboard: the sum of column and row number is even on every other square of 10
        // units.
        return (static_cast<int>(x / (10 * k)) + static_cast<int>(y / (10 * k))) % 2 == 0;
      };
      break;
    case 2:
      pattern = [&](float x, float y) {
        // Thin stripes along both diagonals cross to form a lattice.
        return wrap(x + y, 14 * k) < 2.5f * k || wrap(x - y, 14 * k) < 2.5f * k;
      };
      break;
    case 3:
      pattern = [&](float x, float y) {
        // Measures from the middle of a 12-unit cell. The squared distance is held against 12, so
        // each cell gets a dot of radius about 3.5 units.
        const float dx = wrap(x, 12 * k) - 6 * k;
        const float dy = wrap(y, 12 * k) - 6 * k;
        return dx * dx + dy * dy < 12 * k * k;
      };
      break;
    case 4: pattern = [&](float, float y) { return wrap(y, 14 * k) < 6 * k; }; break;
    case 5:
      pattern = [&](float x, float y) {
        // The distance to the nearest side is equal along a rectangle, so striping it draws nested
        // frames, 4 units thick and 10 units apart.
        const float d = std::min({x - inner.minX(), inner.maxX() - x, y - inner.minY(),
                                  inner.maxY() - y});
        return wrap(d, 10 * k) < 4 * k;
      };
      break;
    case 6:
      pattern = [&](float x, float y) {
        // A plus sign in each 16-unit cell, with bars 4 units thick and 12 units long.
        const float dx = std::abs(wrap(x, 16 * k) - 8 * k);
        const float dy = std::abs(wrap(y, 16 * k) - 8 * k);
        return (dx < 2 * k && dy < 6 * k) || (dy < 2 * k && dx < 6 * k);
      };
      break;
    default:
      // Folding x about the middle bends the stripes into V shapes that mirror left and right.
      pattern = [&](float x, float y) { return wrap(y + std::abs(x - cx), 14 * k) < 5 * k; };
  }
  c.fillWhere(inner, pattern, light);
  // Painted over the pattern to leave a plain medallion, which the white ring then outlines.
  c.fillEllipse({cx, cy}, 0.22f * w, 0.16f * h, base);
  c.strokeEllipse({cx, cy}, 0.22f * w, 0.16f * h, 2.5f * k, kWhite);
}

// ---- Tables, backgrounds and blades.

void paintTable(Canvas& c, FontLibrary& fonts, int design, bool icon) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // Design 0 is green at 120 degrees. Steps of 45 degrees give eight felts, and design 8 comes
  // back to the first.
  const Color felt = hsv(static_cast<float>(design) * 45.0f + 120.0f, 0.65f, 0.5f);
  const Color rim{110, 65, 30, 255};
  c.fillEllipse({w / 2, h / 2}, w / 2, h / 2, rim);
  // The margins are taken from the height on both axes, so a very wide table does not get a thick
  // rim at its ends.
  c.fillEllipse({w / 2, h / 2}, w / 2 - 0.04f * h, h / 2 - 0.06f * h, felt);
  c.strokeEllipse({w / 2, h / 2}, w / 2 - 0.1f * h, h / 2 - 0.12f * h, std::max(1.0f, 0.008f * h),
                  shade(felt, 1.35f));
  // The table shop writes an icon's price over its lower half: the number stands above it.
  if (icon) {
    // Designs count from 0 in the names but from 1 on the icon.
    c.drawText(fonts.artFont(static_cast<int>(0.3f * h)), std::to_string(design + 1),
               {w / 2, 0.28f * h}, w, kWhite);
  }
}

void paintBackground(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  for (int y = 0; y < c.height(); ++y) {
    // Taken at the middle of the row, so t runs evenly between 0 and 1. The colour goes from about
    // (16, 64, 42) at the top to about (30, 30, 26) at the bottom.
    const float t = (static_cast<float>(y) + 0.5f) / h;
    c.fillRect({0, static_cast<float>(y), w, 1},
               {static_cast<std::uint8_t>(16 + 14 * t), static_cast<std::uint8_t>(64 - 34 * t),
                static_cast<std::uint8_t>(42 - 16 * t), 255});
  }
}

void paintBlade(Canvas& c, int blade) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // Twelve hues, 30 degrees apart. paintDemoBlade() uses the same step, so a blade and its demo
  // picture match in hue.
  const Color tint = hsv(static_cast<float>(blade) * 30.0f, 0.55f, 1.0f);
  // Bright along the middle, fading towards the edges across the trail.
  for (int y = 0; y < c.height(); ++y) {
    // Near 1 in the middle row and near 0 at the edges; it drives both the whitening and the
    // alpha. With a height of 10, row 0 gives 0.1 and alpha 25, while row 4 gives 0.9 and alpha
    // 229.
    const float across = 1 - std::abs((y + 0.5f) / h * 2 - 1);
    c.fillRect({0, static_cast<float>(y), w, 1},
               withAlpha(shade(tint, 1 + across), static_cast<std::uint8_t>(255 * across)));
  }
}

void paintDemoBlade(Canvas& c, int blade) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  c.fillRoundedRect({0, 0, w, h}, 0.1f * w, {30, 30, 45, 255});
  const Color tint = hsv(static_cast<float>(blade) * 30.0f, 0.6f, 1.0f);
  // A thin four-sided stroke from the lower left to the upper right, its corners listed around the
  // outline.
  const Vec2 slash[4] = {{0.15f * w, 0.8f * h}, {0.82f * w, 0.12f * h}, {0.88f * w, 0.18f * h},
                         {0.22f * w, 0.86f * h}};
  c.fillPolygon(slash, tint);
}

// ---- Buttons, words and panels.

// withWords false: the button's body alone, for a button the game writes its own text on.
void paintButton(Canvas& c, FontLibrary& fonts, const ArtName& art, bool withWords) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  std::string words = art.title();
  // A language button shows its code instead of its title: "btn_language_vi" reads "VI" rather
  // than "Language". A name with a language but no title words falls back to the code as well.
  if (words.empty() || (art.has("language") && !art.language.empty())) {
    words = art.language.empty() ? words : std::string(art.language == "vi" ? "VI" : "EN");
  }
  // Numbers are not part of the title, so they are added here. "btn_10" has no title at all and
  // reads just "10".
  for (int n : art.numbers) {
    if (!words.empty()) words += ' ';
    words += std::to_string(n);
  }
  const bool off = art.state == State::Disabled || art.state == State::Off;
  const bool normal = art.state == State::Normal;
  // Hashed from the title, which leaves out state, number and language. All versions of one button
  // therefore share a hue, and the state shows as brightness or as grey.
  const Color hue = hueOf(art.title(), 0.7f, 0.8f);
  const Color body = off ? Color{120, 120, 120, 255} : normal ? shade(hue, 0.75f) : hue;
  const Color border = off ? Color{80, 80, 80, 255} : shade(hue, 0.5f);
  const Color text = off ? Color{205, 205, 205, 255} : kWhite;
  const float radius = 0.3f * std::min(w, h);
  c.fillRoundedRect({0, 0, w, h}, radius, border);
  const float edge = std::max(2.0f, 0.05f * std::min(w, h));
  c.fillRoundedRect({edge, edge, w - 2 * edge, h - 2 * edge}, radius - edge, body);
  if (!off) {
    // A pale layer over the upper 45% gives a gloss. Disabled and off buttons go without it and
    // look flat.
    c.fillRoundedRect({edge, edge, w - 2 * edge, (h - 2 * edge) * 0.45f}, radius - edge,
                      withAlpha(kWhite, 50));
  }
  if (!withWords) return;
  // Height normally decides: 200 by 60 gives 25 pixels. On a narrow button the width takes over,
  // and 40 by 60 gives 18.
  const int size = static_cast<int>(std::min(0.42f * h, 0.3f * w + 6));
  c.drawText(fonts.artFont(size), words, {w / 2, h / 2}, 0.86f * w, text);
  // A small mark in the top right corner tells the Vietnamese version from the English one, since
  // the title is the same for both.
  if (art.language == "vi") {
    c.drawText(fonts.artFont(std::max(6, static_cast<int>(0.2f * h))), "vi",
               {w - 0.12f * h - edge, 0.14f * h + edge}, 0.3f * w, withAlpha(text, 200));
  }
}

void paintPanel(Canvas& c, FontLibrary& fonts, const ArtName& art, Color tint, bool withWords) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // Corner and border stop growing on large panels. At 800 by 600 the radius would be 48 but is
  // held at 24, and the border would be 12 but is held at 8, which leaves an inner radius of 16.
  const float radius = std::min(0.08f * std::min(w, h), 24.0f);
  c.fillRoundedRect({0, 0, w, h}, radius, withAlpha(shade(tint, 1.4f), 240));
  const float edge = std::max(2.0f, std::min(0.02f * std::min(w, h), 8.0f));
  c.fillRoundedRect({edge, edge, w - 2 * edge, h - 2 * edge}, radius - edge,
                    withAlpha(shade(tint, 0.45f), 235));
  if (withWords) {
    c.drawText(fonts.artFont(static_cast<int>(0.5f * h)), art.title(), {w / 2, h / 2}, 0.9f * w,
               kGold);
  }
}

void paintWords(Canvas& c, FontLibrary& fonts, const std::string& words, Color colour) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // The size stops at 72 pixels, reached at a height of about 116, so a tall picture does not get
  // giant letters.
  TTF_Font* font = fonts.artFont(static_cast<int>(std::min(0.62f * h, 72.0f)));
  // The dark copy goes first as a shadow. It is shifted by a thirtieth of the height, but by at
  // least one pixel so that it still shows on small pictures.
  c.drawText(font, words, {w / 2 + std::max(1.0f, h / 30), h / 2 + std::max(1.0f, h / 30)}, 0.94f * w,
             {20, 20, 20, 200});
  c.drawText(font, words, {w / 2, h / 2}, 0.94f * w, colour);
}

void paintBar(Canvas& c, Color colour) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // A radius of half the height makes the ends fully round.
  c.fillRoundedRect({0, 0, w, h}, h / 2, colour);
  c.fillRoundedRect({h / 4, h / 8, w - h / 2, h / 3}, h / 6, withAlpha(kWhite, 60));
}

// ---- Shapes: avatars, chips, coins and effects.

void paintAvatar(Canvas& c, FontLibrary& fonts, int number) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // 47 shares no factor with 360, so neighbouring numbers get clearly different hues and none
  // repeats within 360 avatars.
  const Color tint = hsv(static_cast<float>(number) * 47.0f, 0.5f, 0.75f);
  c.fillEllipse({w / 2, h / 2}, w / 2, h / 2, shade(tint, 0.55f));
  // The shoulders come before the head, so the head overlaps them.
  c.fillEllipse({w / 2, h * 0.9f}, 0.36f * w, 0.3f * h, shade(tint, 1.3f));
  c.fillEllipse({w / 2, h * 0.4f}, 0.2f * w, 0.22f * h, shade(tint, 1.5f));
  c.drawText(fonts.artFont(static_cast<int>(0.18f * h)), std::to_string(number),
             {0.82f * w, 0.18f * h}, 0.3f * w, kWhite);
}

void paintChip(Canvas& c, FontLibrary& fonts, Color colour) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const Vec2 centre{w / 2, h / 2};
  const float r = std::min(w, h) / 2;
  c.fillEllipse(centre, r, r, colour);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * std::numbers::pi / 4;
    const Vec2 dir{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    // Eight white marks, 45 degrees apart. They start at 0.72 of the radius, outside the inner
    // disc of 0.6, so that disc does not hide them.
    c.fillLine(centre + dir * (0.72f * r), centre + dir * (0.98f * r), 0.22f * r, kWhite);
  }
  c.fillEllipse(centre, 0.6f * r, 0.6f * r, shade(colour, 1.3f));
  c.drawText(fonts.artFont(static_cast<int>(0.8f * r)), "$", centre, r, shade(colour, 0.5f));
}

void paintCoin(Canvas& c, FontLibrary& fonts, int frame) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float r = std::min(w, h) / 2;
  // A coin turning about its upright axis: one frame a tenth of a half turn further.
  const float squeeze = std::max(0.12f, std::abs(static_cast<float>(std::cos(frame * 0.314))));
  c.fillEllipse({w / 2, h / 2}, r * squeeze, r, {200, 150, 20, 255});
  c.fillEllipse({w / 2, h / 2}, 0.8f * r * squeeze, 0.8f * r, kGold);
  // The sign is left out when the face is too narrow for it: frame 3, at about 0.59, still has it
  // and frame 4, at about 0.31, does not.
  if (squeeze > 0.5f) {
    c.drawText(fonts.artFont(static_cast<int>(0.9f * r)), "$", {w / 2, h / 2}, 1.4f * r * squeeze,
               {150, 100, 10, 255});
  }
}

// Returns 2 * tips points that alternate between the outer and the inner radius. Five tips give
// ten points, 36 degrees apart. The quarter turn taken off makes the first tip point straight up,
// and turn, in radians, rotates the star from there.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int tips, double turn) {
  std::vector<Vec2> points;
  for (int i = 0; i < 2 * tips; ++i) {
    const double angle = turn + i * std::numbers::pi / tips - std::numbers::pi / 2;
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back({centre.x + r * static_cast<float>(std::cos(angle)),
                      centre.y + r * static_cast<float>(std::sin(angle))});
  }
  return points;
}

void paintFlower(Canvas& c, Color petal, int frame) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const Vec2 centre{w / 2, h / 2};
  const float r = std::min(w, h) / 2;
  for (int i = 0; i < 5; ++i) {
    // Five petals, 72 degrees apart, turned by about 20 degrees per frame. Their centres lie at
    // half the radius, close enough for neighbours to overlap into one blossom.
    const double angle = frame * 0.35 + i * 2 * std::numbers::pi / 5;
    const Vec2 at = centre + Vec2{static_cast<float>(std::cos(angle)),
                                  static_cast<float>(std::sin(angle))} * (0.5f * r);
    c.fillEllipse(at, 0.38f * r, 0.38f * r, petal);
  }
  c.fillEllipse(centre, 0.25f * r, 0.25f * r, {250, 220, 80, 255});
}

// A frame of a numbered animation: a disc of the family's colour, a marker turned by the
// frame number and the number itself, so neighbouring frames differ at a glance.
void paintSteppedFrame(Canvas& c, FontLibrary& fonts, const ArtName& art, Color tint) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const int frame = art.number();
  const Vec2 centre{w / 2, h / 2};
  const float r = std::min(w, h) / 2;
  c.fillEllipse(centre, r, r, withAlpha(tint, 200));
  // Frame 0 points straight up and each frame turns the marker by about 34 degrees. Frame 10
  // stands almost where frame 0 did, and there the number tells them apart.
  const double angle = frame * 0.6 - std::numbers::pi / 2;
  const Vec2 tip = centre + Vec2{static_cast<float>(std::cos(angle)),
                                 static_cast<float>(std::sin(angle))} * (0.85f * r);
  c.fillLine(centre, tip, std::max(2.0f, 0.18f * r), withAlpha(kWhite, 220));
  // Below 24 pixels across the number is left out, and the marker alone shows the frame.
  if (r >= 12) {
    c.drawText(fonts.artFont(static_cast<int>(0.5f * r)), std::to_string(frame), centre, r,
               shade(tint, 0.4f));
  }
}

void paintBurst(Canvas& c, int frame, Color outer, Color inner, int frames) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float r = std::min(w, h) / 2;
  // Size reaches full at the last frame: with 4 frames it runs from 0.475 at frame 0 to 1 at frame
  // 3. Alpha falls from 255 towards 105. Both are capped, so a frame number beyond the count
  // neither outgrows the canvas nor takes alpha out of range. frames must not be 0.
  const float grown = 0.3f + 0.7f * std::min(1.0f, (frame + 1.0f) / static_cast<float>(frames));
  const auto fade = static_cast<std::uint8_t>(255 - 150 * std::min(1.0f, frame / static_cast<float>(frames)));
  c.fillPolygon(starPoints({w / 2, h / 2}, grown * r, 0.6f * grown * r, 9, frame * 0.2),
                withAlpha(outer, fade));
  c.fillEllipse({w / 2, h / 2}, 0.45f * grown * r, 0.45f * grown * r, withAlpha(inner, fade));
}

void paintSmoke(Canvas& c, int frame) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float r = std::min(w, h) / 2;
  const float grown = 0.35f + 0.02f * static_cast<float>(frame);
  // Fades by 6 per frame and stops at 30, reached at frame 29. Without the floor the value would
  // turn negative at frame 34 and not fit the alpha byte.
  const auto alpha = static_cast<std::uint8_t>(std::max(30, 200 - 6 * frame));
  for (int i = 0; i < 5; ++i) {
    const double angle = i * 2 * std::numbers::pi / 5 + frame * 0.1;
    const Vec2 at = Vec2{w / 2, h / 2} + Vec2{static_cast<float>(std::cos(angle)),
                                              static_cast<float>(std::sin(angle))} *
                                             (0.35f * grown * r);
    c.fillEllipse(at, 0.5f * grown * r, 0.5f * grown * r, {150, 150, 150, alpha});
  }
}

void paintClock(Canvas& c, int frame) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const Vec2 centre{w / 2, h / 2};
  const float r = std::min(w, h) / 2;
  c.fillEllipse(centre, r, r, {60, 60, 70, 255});
  c.fillEllipse(centre, 0.85f * r, 0.85f * r, kWhite);
  // Seventeen frames make one turn of the hand, starting at twelve o'clock.
  const double angle = frame * 2 * std::numbers::pi / 17 - std::numbers::pi / 2;
  c.fillLine(centre,
             centre + Vec2{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))} *
                          (0.7f * r),
             std::max(2.0f, 0.1f * r), {200, 30, 30, 255});
}

void paintFlag(Canvas& c, int frame) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  c.fillRect({0.15f * w, 0.05f * h, 0.06f * w, 0.9f * h}, {120, 80, 40, 255});
  std::vector<Vec2> cloth;
  for (int i = 0; i <= 8; ++i) {
    const float x = 0.21f * w + i * 0.085f * w;
    cloth.push_back({x, 0.1f * h + 0.06f * h * static_cast<float>(std::sin(i * 0.8 + frame * 0.7))});
  }
  // The lower edge is walked back from right to left, so the outline closes without crossing
  // itself. It uses the same wave as the upper edge, which keeps the cloth equally high along its
  // length.
  for (int i = 8; i >= 0; --i) {
    const float x = 0.21f * w + i * 0.085f * w;
    cloth.push_back({x, 0.5f * h + 0.06f * h * static_cast<float>(std::sin(i * 0.8 + frame * 0.7))});
  }
  c.fillPolygon(cloth, kWhite);
}

void paintChest(Canvas& c, int frame, bool open) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // The lid rises by 0.06 of the height per frame, so frame 5 matches the open chest.
  const float lift = open ? 0.3f * h : 0.06f * h * static_cast<float>(frame);
  c.fillRoundedRect({0.1f * w, 0.45f * h, 0.8f * w, 0.5f * h}, 0.05f * w, {130, 75, 30, 255});
  // The gold lies over the body but under the lid, which is drawn next and still hides part of it
  // while low.
  if (open || frame > 0) c.fillEllipse({w / 2, 0.47f * h}, 0.3f * w, 0.08f * h, kGold);
  c.fillRoundedRect({0.08f * w, 0.25f * h - lift, 0.84f * w, 0.22f * h}, 0.05f * w,
                    {160, 95, 40, 255});
  c.fillRect({0.45f * w, 0.45f * h, 0.1f * w, 0.15f * h}, kGold);
}

void paintSplat(Canvas& c, Color colour, std::uint32_t seed) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  std::vector<Vec2> points;
  for (int i = 0; i < 14; ++i) {
    const double angle = i * 2 * std::numbers::pi / 14;
    // Even points reach out to 0.48 of the smaller side. The odd ones between them sit at 0.25 or
    // 0.35, depending on one bit of the seed each, so the outline is uneven but fixed for a given
    // name.
    const float r = (i % 2 == 0 ? 0.48f : 0.25f + 0.1f * ((seed >> i) & 1)) * std::min(w, h);
    points.push_back({w / 2 + r * static_cast<float>(std::cos(angle)),
                      h / 2 + r * static_cast<float>(std::sin(angle))});
  }
  c.fillPolygon(points, colour);
}

// Pictures the game writes its own text on, where the real art leaves room for it: the
// table's game-mode plate (the bet) and the unfinished hand's give-up button (the amount
// given up, in the chosen language). Their names say what they are for, not what they show.
bool carriesTheGamesText(const ArtName& art) {
  return (art.has("gm") && art.has("table")) || art.has("nogiveup");
}

bool startsWith(const ArtName& art, std::string_view prefix) {
  return art.base.starts_with(prefix);
}

}  // namespace

// A name that matches none of the special tests still gets a picture: a stepped frame if it has a
// number, otherwise a plain panel.
Canvas PlaceholderArt::paint(std::string_view name, int width, int height) {
  Canvas c(width, height);
  // Most painters leave parts of the canvas uncovered, such as the corners around a disc, and
  // those must stay clear.
  c.clear(kTransparent);
  const ArtName art = parseName(name);
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const std::string_view path = name;
  const int n = art.number();

  // Must come before the "card_" test, which also fits these names and would draw a face for a
  // back with two numbers.
  if (startsWith(art, "card_back")) {
    paintCardBack(c, n);
  } else if (startsWith(art, "card_") && art.numbers.size() == 2) {
    // The first number is the style, the second the card. With any other count of numbers the name
    // goes on down the chain.
    paintCardFace(c, fonts_, art.numbers[0], art.numbers[1]);
  } else if (startsWith(art, "deck_icon") && !art.has("bkgr")) {
    // The icon shows its deck's style on a sample card, the ace of hearts.
    paintCardFace(c, fonts_, n, 47);
  } else if (startsWith(art, "table_icon")) {
    // Tested before "table_", since an icon's name has that prefix too and would lose its number.
    paintTable(c, fonts_, n, true);
  } else if (startsWith(art, "table_") && !art.numbers.empty()) {
    paintTable(c, fonts_, n, false);
  } else if (startsWith(art, "gamebkgr")) {
    paintBackground(c);
  } else if (startsWith(art, "blade_tile")) {
    paintBlade(c, n);
  } else if (startsWith(art, "demo_blade")) {
    paintDemoBlade(c, n);
  } else if (startsWith(art, "player_info_bkgr") || startsWith(art, "player_frozen")) {
    const Color tint = art.has("active")   ? Color{230, 180, 40, 255}
                       : art.has("freeze") ? Color{120, 190, 255, 255}
                                           : Color{70, 80, 110, 255};
    if (art.has("shadow")) {
      c.fillRoundedRect({0, 0, w, h}, 0.12f * h, {0, 0, 0, 110});
    } else if (art.has("frozen")) {
      c.fillRoundedRect({0, 0, w, h}, 0.12f * h, {170, 215, 255, 150});
    } else {
      paintPanel(c, fonts_, art, tint, false);
    }
  } else if (art.has("slider") && art.has("button")) {
    // The glow behind the chosen bet: the value's label shows on it, so it has no words.
    for (int i = 4; i >= 1; --i) {
      // Four ellipses about one centre, the largest filling the canvas. The middle is covered by
      // all four and the rim by one, which makes the glow fade outwards.
      c.fillEllipse({w / 2, h / 2}, i * 0.125f * w, i * 0.125f * h, {120, 230, 120, 70});
    }
  } else if (carriesTheGamesText(art)) {
    // Both forms are drawn without words. The general button test further down would write the
    // title where the game puts its own text, so this branch has to come first.
    if (art.state != State::None) {
      paintButton(c, fonts_, art, false);
    } else {
      paintPanel(c, fonts_, art, hueOf(art.base, 0.45f, 0.6f), false);
    }
  } else if (art.has("background") && !art.language.empty()) {
    // A popup's background in one language: the real one holds the popup's message, so its
    // words stand along the top, clear of the buttons the popup lays over its lower part.
    paintPanel(c, fonts_, art, hueOf(path.substr(0, path.find('/')), 0.45f, 0.6f), false);
    // A copy, since art is const. With "background" removed, the title holds just the message:
    // "background_quit_game_en" reads "Quit Game".
    ArtName message = art;
    std::erase(message.words, "background");
    c.drawText(fonts_.artFont(static_cast<int>(0.12f * h)), message.title(), {w / 2, 0.16f * h},
               0.9f * w, kGold);
  } else if (art.state != State::None || art.has("btn") || art.has("button")) {
    // Stands before the tests for objects, so that "btn_coin" becomes a button and not a coin.
    paintButton(c, fonts_, art, true);
  } else if (art.has("avatar") && !art.numbers.empty()) {
    // Two numbers are read as tens and units: 3 and 7 give avatar 37.
    paintAvatar(c, fonts_, art.numbers.size() > 1 ? art.numbers[0] * 10 + art.numbers[1] : n);
  } else if (art.has("egg") || art.has("tomato")) {
    const bool egg = art.has("egg");
    if (art.has("smash")) {
      // Seeded by the name, so each smash picture keeps its own outline.
      paintSplat(c, egg ? Color{250, 220, 90, 255} : Color{210, 30, 30, 255}, hashOf(art.base));
    } else if (egg) {
      c.fillEllipse({w / 2, h / 2}, 0.36f * w, 0.46f * h, {250, 248, 235, 255});
    } else {
      c.fillEllipse({w / 2, 0.55f * h}, 0.45f * w, 0.42f * h, {210, 30, 30, 255});
      c.fillEllipse({w / 2, 0.15f * h}, 0.15f * w, 0.08f * h, {40, 150, 40, 255});
    }
  } else if (startsWith(art, "granade") && art.numbers.empty()) {
    // The unnumbered picture is the thing itself; numbered names go on to tests such as "explose"
    // and are drawn as frames.
    c.fillEllipse({w / 2, 0.58f * h}, 0.36f * w, 0.4f * h, {60, 90, 40, 255});
    c.fillRect({0.42f * w, 0.08f * h, 0.16f * w, 0.16f * h}, {150, 150, 150, 255});
  } else if (art.has("explose") || art.has("blast")) {
    // The last argument is the frame at which the burst is full grown: 4 for a blast, 9 for an
    // explosion.
    paintBurst(c, n, {240, 120, 20, 255}, {255, 230, 90, 255}, art.has("blast") ? 4 : 9);
  } else if (art.has("smoke")) {
    paintSmoke(c, n);
  } else if (art.has("fire")) {
    // The length cycles through 0.7, 0.8 and 0.9 of the height. The wide end is at the top, so the
    // flame points down.
    const float flicker = 0.7f + 0.1f * static_cast<float>(n % 3);
    const Vec2 flame[3] = {{0.2f * w, 0}, {0.8f * w, 0}, {0.5f * w, flicker * h}};
    c.fillPolygon(flame, {250, 140, 30, 230});
    c.fillEllipse({w / 2, 0.15f * h}, 0.22f * w, 0.15f * h, {255, 230, 120, 255});
  } else if (startsWith(art, "roket")) {
    c.fillRoundedRect({0.3f * w, 0.05f * h, 0.4f * w, 0.8f * h}, 0.2f * w, {200, 200, 210, 255});
    // The red band slides down by 5% of the height per frame, so the frames can be told apart.
    c.fillRect({0.3f * w, (0.3f + 0.05f * n) * h, 0.4f * w, 0.06f * h}, {200, 40, 40, 255});
  } else if (art.has("gun")) {
    // The gun kicks back and its flash grows and fades over the frames.
    const float kick = 0.03f * w * static_cast<float>(n % 4);
    c.fillRect({0.1f * w - kick, 0.35f * h, 0.7f * w, 0.2f * h}, {60, 60, 65, 255});
    c.fillRect({0.15f * w - kick, 0.5f * h, 0.18f * w, 0.4f * h}, {60, 60, 65, 255});
    // The flash shows in frames 1 to 4 and grows from 0.06 to 0.24 of the width. The kick repeats
    // every four frames, so frame 4 has the gun back at rest.
    if (n >= 1 && n <= 4) {
      const float flash = 0.06f * w * static_cast<float>(n);
      c.fillPolygon(starPoints({0.86f * w, 0.45f * h}, flash, 0.4f * flash, 6, n), kGold);
    }
  } else if (art.has("bullet") && art.has("hole")) {
    c.fillEllipse({w / 2, h / 2}, 0.3f * w, 0.3f * h, {30, 30, 30, 230});
    // The modulo keeps the alpha between 200 and 80 for any frame number.
    c.strokeEllipse({w / 2, h / 2}, 0.45f * w, 0.45f * h, 0.08f * w, {90, 90, 90, static_cast<std::uint8_t>(200 - 30 * (n % 5))});
  } else if (startsWith(art, "clock")) {
    paintClock(c, n);
  } else if (art.has("flag")) {
    paintFlag(c, n);
  } else if (startsWith(art, "chest") && (art.has("done") || !art.numbers.empty())) {
    paintChest(c, n, art.has("done"));
  } else if (art.has("light")) {
    for (int i = 5; i >= 1; --i) {
      c.fillEllipse({w / 2, h / 2}, i * 0.1f * w, i * 0.1f * h, {255, 230, 120, 40});
    }
  } else if (art.has("coin") || art.has("goldcoin") || art.has("dolar")) {
    paintCoin(c, fonts_, n);
  } else if (art.has("x2")) {
    // Starts at half the height and grows by 4% of it per frame.
    const float grow = 0.5f + 0.04f * static_cast<float>(n);
    c.drawText(fonts_.artFont(static_cast<int>(grow * h)), "x2", {w / 2, h / 2}, w, kGold);
  } else if ((art.has("chip") || art.has("chip0")) && !art.has("background") && !art.has("sparkle") &&
             std::abs(w - h) < 2) {
    // Reached only by nearly square pictures, since a round chip would not fill a wide one; those
    // go on to the later tests.
    const Color colour = art.has("black")    ? Color{35, 35, 40, 255}
                         : art.has("yellow") ? Color{225, 185, 35, 255}
                                             : hueOf(art.base, 0.7f, 0.7f);
    paintChip(c, fonts_, colour);
  } else if (art.has("limit")) {
    paintChip(c, fonts_, {200, 60, 60, 255});
  } else if (art.has("sparkle") || art.has("star") || art.has("particle") || art.has("partile")) {
    const Color colour = art.has("gold") || art.has("partile") ? kGold
                         : art.has("star")                     ? hsv(n * 50.0f, 0.5f, 1.0f)
                                                               : Color{255, 250, 200, 255};
    // The inner radius is two fifths of the outer. Each number turns the star by 0.3 radians, so
    // numbered sparkles appear to spin.
    c.fillPolygon(starPoints({w / 2, h / 2}, std::min(w, h) / 2, std::min(w, h) / 5, 5, n * 0.3), colour);
  } else if (art.has("mai") || art.has("hoadao") || art.has("flower")) {
    const Color petal = art.has("mai")      ? Color{250, 205, 40, 255}
                        : art.has("hoadao") ? Color{250, 150, 190, 255}
                                            : hsv(n * 120.0f, 0.6f, 1.0f);
    paintFlower(c, petal, n);
  } else if (art.has("grass")) {
    // Zero between frames 2 and 3, so six frames sway evenly from 0.2 of the width to the left at
    // frame 0 to 0.2 to the right at frame 5.
    const float lean = (static_cast<float>(n) - 2.5f) * 0.08f * w;
    const Vec2 blade[3] = {{0.35f * w, h}, {0.65f * w, h}, {0.5f * w + lean, 0}};
    c.fillPolygon(blade, {70, 170, 60, 255});
  } else if (art.has("dot")) {
    c.fillEllipse({w / 2, h / 2}, w / 2, h / 2, withAlpha(kWhite, art.has("circle") ? 90 : 230));
  } else if (art.has("loading") && art.has("text")) {
    // One to three dots in turn: 0 gives one, 2 gives three, and 3 starts again with one.
    paintWords(c, fonts_, "Loading" + std::string(static_cast<std::size_t>(n % 3 + 1), '.'), kWhite);
  } else if (art.has("logo") || art.has("mainscene")) {
    paintWords(c, fonts_, "Quorvan", kGold);
  } else if (art.has("loading") && art.has("bar")) {
    // The dark bar is the track, the green one the filling drawn for the progress.
    paintBar(c, art.has("bkgr") ? Color{40, 40, 50, 255} : Color{70, 200, 90, 255});
  } else if (art.has("slider")) {
    if (art.has("yellow")) {
      paintBar(c, {240, 200, 50, 255});
    } else {
      paintBar(c, {45, 45, 60, 255});
    }
  } else if (art.has("rules") ||
             ((art.has("content") || art.has("contents")) && !art.language.empty())) {
    // The how-to-play page and a popup's message: the real pictures are their text.
    paintPanel(c, fonts_, art, hueOf(path.substr(0, path.find('/')), 0.45f, 0.6f), true);
  } else if (art.has("line")) {
    c.fillRect({0, 0, w, h}, withAlpha(kWhite, 160));
  } else if (!art.language.empty() && !art.has("background") && !art.has("size") &&
             !art.has("content") && !art.has("contents") && !art.has("rules") &&
             !art.has("screen") && !art.has("recipt")) {
    // What is left here with a language is a picture of words. Names that speak of a panel, such
    // as "content" or "screen", are kept out and end as panels below.
    paintWords(c, fonts_, art.title(), kGold);
    if (art.language == "vi") {
      c.drawText(fonts_.artFont(std::max(6, static_cast<int>(0.22f * h))), "vi",
                 {w - 0.2f * h, 0.18f * h}, 0.3f * w, withAlpha(kWhite, 200));
    }
  } else if (art.has("jackpot")) {
    paintPanel(c, fonts_, art, {200, 150, 30, 255}, !art.has("background"));
  } else if (!art.numbers.empty()) {
    // The first word names the family, so all its frames get the same disc colour. A name made of
    // numbers alone falls back to its base, and each then has a colour of its own.
    paintSteppedFrame(c, fonts_, art, hueOf(art.words.empty() ? art.base : art.words.front()));
  } else {
    // Coloured by the top folder, so plain pictures that belong together match. Without a '/'
    // find() returns npos and the whole name is hashed instead.
    paintPanel(c, fonts_, art, hueOf(path.substr(0, path.find('/')), 0.45f, 0.6f), false);
  }
  return c;
}

}  // namespace platform::desktop

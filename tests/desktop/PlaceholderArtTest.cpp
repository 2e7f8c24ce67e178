// Placeholder art: every picture of the manifest gets one, the same every time, and the
// pictures a player must tell apart differ.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetManifest.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/PlaceholderArt.h"

namespace {

using platform::desktop::Canvas;
using platform::desktop::FontLibrary;
using platform::desktop::PlaceholderArt;

class PlaceholderArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }

  Canvas paint(const std::string& name, int width = 100, int height = 140) {
    return art.paint(name, width, height);
  }
  // The share of pixels whose colours (alpha included) differ clearly.
  static double differingShare(const Canvas& a, const Canvas& b) {
    int differ = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
      const std::uint32_t p = a.pixels()[i];
      const std::uint32_t q = b.pixels()[i];
      int distance = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        distance += std::abs(static_cast<int>((p >> shift) & 0xff) -
                             static_cast<int>((q >> shift) & 0xff));
      }
      differ += distance > 40;
    }
    return static_cast<double>(differ) / static_cast<double>(a.pixels().size());
  }
  // The share of pixels unlike their mirror image across the upright middle: the shapes of
  // a plain picture are symmetric, words are not.
  static double unmirroredShare(const Canvas& c) {
    int unlike = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) unlike += c.pixel(x, y) != c.pixel(c.width() - 1 - x, y);
    }
    return static_cast<double>(unlike) / static_cast<double>(c.width() * c.height());
  }
  // The pixels of a that differ from b, counted above the row split and from it down.
  struct Rows {
    int above = 0;
    int below = 0;
  };
  static Rows differingAboveAndBelow(const Canvas& a, const Canvas& b, int split) {
    Rows rows;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        (y < split ? rows.above : rows.below) += a.pixel(x, y) != b.pixel(x, y);
      }
    }
    return rows;
  }
  static double opaqueShare(const Canvas& c) {
    const auto opaque = std::count_if(c.pixels().begin(), c.pixels().end(),
                                      [](std::uint32_t p) { return (p >> 24) > 0; });
    return static_cast<double>(opaque) / static_cast<double>(c.pixels().size());
  }

  FontLibrary fonts{FontLibrary::defaultFontFolder(), {}};
  PlaceholderArt art{fonts};
};

TEST_F(PlaceholderArtTest, EveryPictureAndFrameOfTheManifestGetsVisibleArt) {
  std::ifstream manifest(platform::AssetManifest::defaultLocation());
  ASSERT_TRUE(manifest);
  std::vector<std::string> names;
  for (std::string line; std::getline(manifest, line);) {
    for (const std::string keyword : {"picture ", "frame "}) {
      if (!line.starts_with(keyword)) continue;
      // "<name> <width> <height>", each brace of the name expanded.
      std::string name = line.substr(keyword.size());
      for (int word = 0; word < 2; ++word) name = name.substr(0, name.find_last_of(' '));
      for (std::string& one : platform::AssetManifest::expandRanges(name)) {
        names.push_back(std::move(one));
      }
    }
  }
  ASSERT_GT(names.size(), 1000u);
  for (const std::string& name : names) {
    // Painted small: the shapes scale with the picture.
    EXPECT_GT(opaqueShare(paint(name, 48, 40)), 0.02) << name;
  }
}

TEST_F(PlaceholderArtTest, TheSameNameAndSizeAlwaysGiveTheSamePixels) {
  for (const char* name : {"card_3_17.png", "card_back_5.png", "buttons/btn_play_active_en.png",
                           "bomb_smoke_12.png", "players/avatar_7.png", "gamebkgr_0.png"}) {
    EXPECT_EQ(paint(name).pixels(), paint(name).pixels()) << name;
  }
}

TEST_F(PlaceholderArtTest, CardFacesDifferByRankBySuitAndByStyle) {
  const Canvas threeOfSpades = paint("card_0_0.png");
  struct Case {
    const char* name;
    const char* other;
  };
  for (const Case c : {Case{"next rank", "card_0_4.png"}, Case{"next suit", "card_0_1.png"},
                       Case{"a red suit", "card_0_2.png"}, Case{"the ace", "card_0_44.png"},
                       Case{"the two", "card_0_48.png"}, Case{"ten", "card_0_28.png"}}) {
    EXPECT_GT(differingShare(threeOfSpades, paint(c.other)), 0.01) << c.name;
  }
  for (int a = 0; a < 9; ++a) {
    for (int b = a + 1; b < 9; ++b) {
      EXPECT_GT(differingShare(paint("card_" + std::to_string(a) + "_0.png"),
                               paint("card_" + std::to_string(b) + "_0.png")),
                0.2)
          << "styles " << a << " and " << b;
    }
  }
}

TEST_F(PlaceholderArtTest, TheDeckShopsItemBackgroundIsAPanelNotACard) {
  // The deck's icon, a card face, lies on it: a card behind would show two cards.
  const Canvas background = paint("deckscene/deck_icon_bkgr.png", 320, 360);
  EXPECT_GT(differingShare(background, paint("deckscene/deck_icon_0.png", 320, 360)), 0.5);
  EXPECT_EQ(background.pixels(), paint("deckscene/deck_scene_bkgr.png", 320, 360).pixels())
      << "not painted as the shop's other backgrounds";
}

// The unfinished hand's popup lays its buttons over the lower part of its background: the
// background's words stand along its top only.
TEST_F(PlaceholderArtTest, APopupsBackgroundKeepsItsWordsClearOfItsButtons) {
  const Canvas background = paint("savegame/ms_btn_savegame_background_en.png", 700, 400);
  const Rows differing =
      differingAboveAndBelow(background, paint("savegame/panel.png", 700, 400), 120);
  EXPECT_GT(differing.above, 700 * 120 / 50) << "no words";
  EXPECT_EQ(differing.below, 0);
}

// The table shop lays an item's price over the lower half of the table's icon: the icon's
// number stands in its upper half, and below it the icon is the plain table.
TEST_F(PlaceholderArtTest, ATableIconsNumberStandsClearOfTheShopsPrice) {
  const Canvas icon = paint("table_icon_3.png", 240, 150);
  const Rows differing = differingAboveAndBelow(icon, paint("table_3.png", 240, 150), 75);
  EXPECT_GT(differing.above, 240 * 75 / 50) << "no number";
  EXPECT_EQ(differing.below, 0);
}

TEST_F(PlaceholderArtTest, TheEightCardBacksArePatternedApart) {
  for (int a = 0; a < 8; ++a) {
    for (int b = a + 1; b < 8; ++b) {
      EXPECT_GT(differingShare(paint("card_back_" + std::to_string(a) + ".png"),
                               paint("card_back_" + std::to_string(b) + ".png")),
                0.3)
          << "backs " << a << " and " << b;
    }
  }
  EXPECT_GT(differingShare(paint("card_back_0.png"), paint("card_0_0.png")), 0.3);
}

TEST_F(PlaceholderArtTest, AButtonsActiveAndDisabledPicturesLookApart) {
  struct Case {
    const char* active;
    const char* disabled;
  };
  for (const Case c : {Case{"buttons/btn_play_active_en.png", "buttons/btn_play_dissable_en.png"},
                       Case{"mainmenu/btn_settings_active.png", "mainmenu/btn_settings_disable.png"},
                       Case{"options/btn_start_active_vi.png", "options/btn_start_disable_vi.png"},
                       Case{"options/gm_4_active.png", "options/gm_4_disable.png"},
                       Case{"savegame/ms_btn_nogiveup_active.png",
                            "savegame/ms_btn_nogiveup_disable.png"}}) {
    const Canvas active = paint(c.active, 160, 70);
    const Canvas disabled = paint(c.disabled, 160, 70);
    EXPECT_GT(differingShare(active, disabled), 0.5) << c.active;
  }
  // Words from the names: two buttons differ by their words, not only by colour.
  EXPECT_GT(differingShare(paint("buttons/btn_play_active_en.png", 160, 70),
                           paint("buttons/btn_pass_active_en.png", 160, 70)),
            0.05);
}

// The bet slider's highlight lies behind the chosen value's label: words of its own would
// cover the value, so it is a plain glow (the same mirrored, as no text is).
TEST_F(PlaceholderArtTest, TheBetHighlightBehindTheChosenValueHasNoWords) {
  const Canvas glow = paint("options/slider_button_active.png", 60, 60);
  EXPECT_GT(opaqueShare(glow), 0.3);
  EXPECT_LT(unmirroredShare(glow), 0.01);
}

// The game writes its own text on some pictures: the bet on the table's game-mode plate,
// the amount given up on the unfinished hand's give-up button. Words of the picture's name
// would run into that text, so these are plain; a button the game leaves alone keeps its.
TEST_F(PlaceholderArtTest, APictureTheGameWritesOnHasNoWordsOfItsOwn) {
  struct Case {
    const char* name;
    int width, height;
    bool words;
  };
  for (const Case c : {Case{"gm_tt_table_en.png", 260, 40, false},
                       Case{"gm_pv_table_vi.png", 260, 40, false},
                       Case{"savegame/ms_btn_nogiveup_active.png", 220, 80, false},
                       Case{"savegame/ms_btn_nogiveup_disable.png", 220, 80, false},
                       Case{"savegame/ms_btn_yescontinue_active_en.png", 220, 80, true},
                       Case{"mainmenu/btn_ok_active.png", 160, 70, true}}) {
    const Canvas picture = paint(c.name, c.width, c.height);
    EXPECT_GT(opaqueShare(picture), 0.5) << c.name;
    if (c.words) {
      EXPECT_GT(unmirroredShare(picture), 0.01) << c.name;
    } else {
      EXPECT_LT(unmirroredShare(picture), 0.01) << c.name;
    }
  }
}

TEST_F(PlaceholderArtTest, TheFramesOfAnAnimationStepVisibly) {
  for (const char* family : {"coin-%d.png", "clock_%d.png", "white_flag_%d.png",
                             "bomb_smoke_%d.png", "rocket_explose_%d.png", "fly_coin_%d.png",
                             "chest-%d.png", "bladeparticle_hoadao_%d.png", "gun_%d.png"}) {
    char first[64];
    char second[64];
    std::snprintf(first, sizeof first, family, 1);
    std::snprintf(second, sizeof second, family, 2);
    EXPECT_GT(differingShare(paint(first, 80, 80), paint(second, 80, 80)), 0.01) << family;
  }
}

TEST_F(PlaceholderArtTest, LanguagePicturesShowWordsAndTheVietnameseOnesAreMarked) {
  const Canvas english = paint("gamestate/result_win_en.png", 320, 100);
  const Canvas vietnamese = paint("gamestate/result_win_vi.png", 320, 100);
  EXPECT_GT(opaqueShare(english), 0.05);
  EXPECT_GT(differingShare(english, vietnamese), 0.001);
  EXPECT_GT(differingShare(english, paint("gamestate/three_pairs_en.png", 320, 100)), 0.05);
  // Pictures that are text (the how-to-play page, a popup's message) are named by their
  // placeholders, unlike a plain panel of their folder.
  struct Text {
    const char* name;
    const char* plain;
    int width, height;
  };
  for (const Text t : {Text{"gamerules/game_rules_en.png", "gamerules/panel.png", 900, 600},
                       Text{"ratescene/rate_contents_en.png", "ratescene/panel.png", 600, 200},
                       Text{"sharescene/share_content_1_vi.png", "sharescene/panel.png", 600,
                            200}}) {
    EXPECT_GT(differingShare(paint(t.name, t.width, t.height), paint(t.plain, t.width, t.height)),
              0.01)
        << t.name;
  }
}

}  // namespace

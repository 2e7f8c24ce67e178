/*
 * Tests the path from the asset manifest to the objects that use it: text lines become pictures,
 * sheets and fonts, search paths resolve picture names, and sheets fill the sprite frame cache.
 * Some tests parse small manifests of their own, others load the repository's manifest and look up
 * names the screens use. The shared manifest, file lookup, frame cache and log are global state,
 * and the log serves as evidence: a test counts its lines to show that a miss was reported or that
 * nothing was missed. The last test covers the reference counting that frames rely on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AssetManifest.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

using AssetTest = testing::PlatformTest;

// A range includes both ends, so {0-7} gives table_7.png but no table_8.png, and {vi|en} gives one
// name per word. A frame line belongs to the sheet line above it, and a sheet name runs on over
// its spaces.
TEST_F(AssetTest, ManifestReadsEntriesRangesAndNamesWithSpaces) {
  AssetManifest manifest;
  EXPECT_TRUE(
      manifest.loadText("# comment\n"
                        "picture tables/inner_table_size.png 900 420\n"
                        "picture table_{0-7}.png 1280 768\n"
                        "sheet tables scene/table_icon.plist\n"
                        "frame table_icon_{0-2}.png 200.5 120\n"
                        "sheet cards/card_0.plist\n"
                        "frame card_{0-1}_{0-2}.png 100 140\n"
                        "picture settings/settings_title_{vi|en}.png 400 60\n"
                        "font fonts/times.ttf\n"));
  EXPECT_TRUE(manifest.hasPicture("settings/settings_title_vi.png"));
  EXPECT_TRUE(manifest.hasPicture("settings/settings_title_en.png"));
  EXPECT_EQ(manifest.pictureSize("tables/inner_table_size.png"), Size(900, 420));
  EXPECT_TRUE(manifest.hasPicture("table_7.png"));
  EXPECT_FALSE(manifest.hasPicture("table_8.png"));
  ASSERT_EQ(manifest.sheetFrames("tables scene/table_icon.plist").size(), 3u);
  EXPECT_EQ(manifest.sheetFrames("tables scene/table_icon.plist")[2].size, Size(200.5f, 120));
  const auto& cards = manifest.sheetFrames("cards/card_0.plist");
  // Two ranges multiply: 2 x 3 names, with card_a_b.png at index 3 * a + b, so index 5 is
  // card_1_2.png.
  ASSERT_EQ(cards.size(), 6u);
  EXPECT_EQ(cards[0].name, "card_0_0.png");
  EXPECT_EQ(cards[1].name, "card_0_1.png");  // the last range varies fastest
  EXPECT_EQ(cards[5].name, "card_1_2.png");
  EXPECT_TRUE(manifest.hasFont("fonts/times.ttf"));
  // Asking for an unknown sheet gives an empty list, which a caller can loop over without a check.
  EXPECT_TRUE(manifest.sheetFrames("unknown.plist").empty());
}

// A bad line makes the result false but does not end the reading, so the good picture on the last
// line is still added. The two large ranges would stand for 100 million names and are refused as
// one line.
TEST_F(AssetTest, MalformedManifestLinesAreSkippedAndReported) {
  AssetManifest manifest;
  EXPECT_FALSE(
      manifest.loadText("frame orphan.png 1 1\n"                    // no sheet above it
                        "picture nosize.png\n"                      // no size
                        "picture bad.png 10 -3\n"                   // negative size
                        "texture what.png 1 1\n"                    // unknown keyword
                        "picture huge_{0-9999}_{0-9999}.png 1 1\n"  // too many names
                        "picture good.png 10 20\n"));
  // One report for each of the five bad lines, the huge range included.
  EXPECT_EQ(Log::count("asset manifest: malformed line"), 5u);
  EXPECT_EQ(manifest.pictureCount(), 1u);
}

// The two cases fail in different ways: one path does not exist, the other exists but cannot be
// read as a file. Both must end in a single line that carries the system's own reason.
TEST_F(AssetTest, AManifestThatCannotBeReadGivesOneErrorLineAndAnEmptyManifest) {
  testing::TempFolder folder;
  std::filesystem::create_directory(folder / "a folder");
  const struct {
    const char* name;
    std::filesystem::path file;
    const char* reason;
  } cases[] = {
      {"missing", folder / "missing.txt", "No such file or directory"},
      {"a folder", folder / "a folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    // Each case counts its own lines, so those of the case before are dropped.
    Log::clear();
    AssetManifest manifest;
    // An entry from before the load, to show that a failed load empties the manifest and does not
    // leave old content in place.
    manifest.addPicture("left/over.png", {1, 1});
    EXPECT_FALSE(manifest.loadFile(c.file)) << c.name;
    EXPECT_EQ(manifest.pictureCount(), 0u) << c.name;
    const std::vector<LogEntry> lines = Log::entries();
    // ASSERT stops the test here, since the next checks index the first line.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].level, LogLevel::Error) << c.name;
    EXPECT_EQ(lines[0].message, "asset manifest: cannot read " + c.file.string() + ": " + c.reason)
        << c.name;
  }
}

// The escape and bell bytes must reach the log as the readable text \x1b and \x07; written raw,
// they would act on a terminal and not be seen. The report counts lines from 1.
TEST_F(AssetTest, ManifestErrorLinesShowRawBytesEscaped) {
  AssetManifest manifest;
  EXPECT_FALSE(manifest.loadText("picture \x1b]0;title\x07.png\n"));
  EXPECT_EQ(Log::count("malformed line 1: picture \\x1b]0;title\\x07.png"), 1u);
  EXPECT_EQ(Log::count("\x1b"), 0u);
}

TEST_F(AssetTest, TheRepositoryManifestLoadsCleanWithTheStartupSheets) {
  AssetManifest manifest;
  EXPECT_TRUE(manifest.loadFile(AssetManifest::defaultLocation()));
  // An exact count, so adding or removing a sheet in the manifest has to change this number too.
  EXPECT_EQ(manifest.sheetCount(), 37u);
  EXPECT_TRUE(manifest.hasSheet("tables scene/table_icon.plist"));
  EXPECT_TRUE(manifest.hasSheet("gamestate/granade.plist"));
  EXPECT_TRUE(manifest.hasFont("fonts/times.ttf"));
}

// Loads the sheets first and then asks for frames and pictures by name, because a frame can be
// found only once its sheet is in the cache. A name missing from the manifest fails here, not
// later on a screen.
TEST_F(AssetTest, TheRepositoryManifestHoldsWhatTheScreensName) {
  // Every sheet of the start-up loader, loaded through the bucket search paths.
  FileUtils::shared().setSearchPaths({"medium", "shared"});
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  // The return value is the number of frames added: 52 for a full deck of cards and 8 table icons,
  // numbered 0 to 7.
  const std::size_t sheetsWithFrames[] = {
      cache.addSpriteFramesWithFile("cards/card_8.plist"),
      cache.addSpriteFramesWithFile("tables scene/table_icon.plist"),
  };
  EXPECT_EQ(sheetsWithFrames[0], 52u);
  EXPECT_EQ(sheetsWithFrames[1], 8u);
  for (const char* sheet : {"fireworks/firework_0.plist",
                            "background/background.plist",
                            "blades/blade.plist",
                            "cardbacks/card_back.plist",
                            "players/player_avatar.plist",
                            "tables/gameplay_table_0.plist",
                            "tables/gameplay_table_1.plist",
                            "tables/gameplay_table_2.plist",
                            "chest/chest.plist",
                            "chest/coin.plist",
                            "gamestate/gamestate.plist",
                            "gamestate/coinanimation.plist",
                            "gamestate/blast.plist",
                            "morechip/morechip.plist",
                            "loading/loading.plist",
                            "surrender/surrender.plist",
                            "gamestate/bladeparticles.plist",
                            "gamestate/granade.plist",
                            "gamestate/gunshot.plist",
                            "gamestate/rocket.plist",
                            "smoke/bombsmoke.plist"}) {
    cache.addSpriteFramesWithFile(sheet);
  }
  for (const char* frame : {"card_8_51.png",
                            "card_back_7.png",
                            "avatar_0_0.png",
                            "gamebkgr_0.png",
                            "table_7.png",
                            "blade_tile_11.png",
                            "table_icon_7.png",
                            "chest-4.png",
                            "coin-9.png",
                            "clock_16.png",
                            "bomb_smoke_29.png",
                            "granade_explose_6.png",
                            "gun_9.png",
                            "rocket_explose_8.png",
                            "bladeparticle_hoadao_17.png",
                            "white_flag_9.png",
                            "game_state_pass_en.png",
                            "payment_machine_screen_vi.png",
                            "gm_pv_table_en.png",
                            "morechipcontent_en.png",
                            "loading_text_en_2.png",
                            "doublechip/chip_x2_anim_10.png",
                            "player_info_bkgr.png"}) {
    // Many of the names carry a high index, such as card_8_51.png, the last of 52, so a range cut
    // short in the manifest shows up as a missing frame.
    EXPECT_TRUE(cache.hasSpriteFrame(frame)) << frame;
  }
  // The sizes the table's layout is computed from agree.
  EXPECT_EQ(cache.spriteFrameByName("card_back_0.png")->size(),
            cache.spriteFrameByName("card_8_0.png")->size());
  for (const char* file :
       {"tables/inner_table_size.png", "players/avatar_29.png", "loading/loading_logo.png",
        "gamestate/result_win_vi.png", "options/btn_start_active_en.png",
        "tables scene/table_item_bkgr.png", "sharescene/share_content_2_en.png",
        "buttons/btn_pass_dissable_vi.png", "bomb_background.png"}) {
    // An empty path is how a picture that was not found is reported.
    EXPECT_FALSE(FileUtils::shared().fullPathForPicture(file).empty()) << file;
  }
  // The two slider pictures must be equally wide, or the yellow one would not line up with its
  // background.
  EXPECT_EQ(FileUtils::shared().pictureSize("options/slider_yellow.png")->width,
            FileUtils::shared().pictureSize("options/slider_background.png")->width);
  // A failed picture lookup logs such a line, so a count of zero also covers the lookups made
  // above.
  EXPECT_EQ(Log::count("missing asset"), 0u);
}

// Both folders hold a logo.png of a different size, which shows which one was taken: the path set
// first wins with 100 x 50 over 1 x 1. A path added later is asked after it, and a name found
// under neither is tried as it stands.
TEST_F(AssetTest, PicturesAreFoundThroughTheSearchPathsInOrder) {
  AssetManifest& manifest = AssetManifest::shared();
  manifest.addPicture("medium/logo.png", {100, 50});
  manifest.addPicture("shared/logo.png", {1, 1});
  manifest.addPicture("shared/only_shared.png", {2, 2});
  manifest.addPicture("plain.png", {3, 3});
  FileUtils& files = FileUtils::shared();
  files.setSearchPaths({"medium"});
  files.addSearchPath("shared");
  EXPECT_EQ(files.fullPathForPicture("logo.png"), "medium/logo.png");
  EXPECT_EQ(files.fullPathForPicture("only_shared.png"), "shared/only_shared.png");
  EXPECT_EQ(files.fullPathForPicture("plain.png"), "plain.png");
  EXPECT_EQ(files.pictureSize("logo.png"), Size(100, 50));
  EXPECT_EQ(Log::count("missing asset"), 0u);

  EXPECT_EQ(files.fullPathForPicture("nothing.png"), "");
  EXPECT_FALSE(files.pictureSize("nothing.png"));
  // The path lookup and the size lookup each report the miss; a repeated name is not filtered out.
  EXPECT_EQ(Log::count("missing asset: picture \"nothing.png\""), 2u);  // one per lookup
}

// The second sheet offers a.png again with another size, to show that a frame already in the cache
// is kept and not counted as added.
TEST_F(AssetTest, SheetsFillTheFrameCacheAndUnknownSheetsAddNothingSilently) {
  AssetManifest::shared().addSheet("test/sheet.plist", {{"a.png", {10, 20}}, {"b.png", {5, 5}}});
  AssetManifest::shared().addSheet("test/other.plist", {{"a.png", {99, 99}}});
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  EXPECT_EQ(cache.addSpriteFramesWithFile("test/sheet.plist"), 2u);
  EXPECT_EQ(cache.addSpriteFramesWithFile("test/other.plist"), 0u);  // the first frame stays
  EXPECT_EQ(cache.addSpriteFramesWithFile("no/such.plist"), 0u);
  // Neither the duplicate nor the unknown sheet logs a line, so a caller learns of them only from
  // the count of 0.
  EXPECT_EQ(Log::entries().size(), 0u);

  ASSERT_NE(cache.spriteFrameByName("a.png"), nullptr);
  EXPECT_EQ(cache.spriteFrameByName("a.png")->size(), Size(10, 20));
  EXPECT_EQ(cache.spriteFrameByName("a.png")->sheet(), "test/sheet.plist");
  // In contrast to an unknown sheet, an unknown frame is reported as well as returned as null, so
  // a caller has to check the pointer.
  EXPECT_EQ(cache.spriteFrameByName("zzz.png"), nullptr);
  EXPECT_EQ(Log::count("missing asset: sprite frame \"zzz.png\""), 1u);
}

// An animation's frame list must stay usable when the cache is emptied, so the list has to hold
// references of its own.
TEST_F(AssetTest, FrameListsHoldTheirFramesAfterTheCacheLetsGo) {
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  cache.addSpriteFrame(SpriteFrame::create("gun_0.png", {64, 64}));
  SpriteFrames frames;
  frames.push_back(cache.spriteFrameByName("gun_0.png"));
  // One reference belongs to the cache and one to the list; emptying the cache below leaves only
  // the list's.
  EXPECT_EQ(frames[0]->referenceCount(), 2);
  cache.removeSpriteFrames();
  EXPECT_EQ(frames[0]->referenceCount(), 1);
  EXPECT_EQ(frames[0]->name(), "gun_0.png");
}

// Follows one object through copy, move, reset and a raw pointer, with a counter of living objects
// to show when it is deleted.
TEST(RefPtr, CountsReferencesAndDeletesWithTheLast) {
  // Static because a local class cannot use the automatic variables of the function around it.
  static int alive = 0;
  struct Counted : Ref {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  {
    RefPtr<Counted> a = makeRef<Counted>();
    EXPECT_EQ(a->referenceCount(), 1);
    RefPtr<Ref> b = a;  // to a base
    EXPECT_EQ(a->referenceCount(), 2);
    RefPtr<Counted> c = std::move(a);
    EXPECT_FALSE(a);
    // A move hands the reference over without counting: the two are now held by b and c, and a is
    // empty.
    EXPECT_EQ(c->referenceCount(), 2);
    b.reset();
    // Dropping b leaves c as the only holder, which must be enough to keep the object alive.
    EXPECT_EQ(alive, 1);
    // The count lives in the object itself, so a RefPtr made from a raw pointer joins the same
    // count. With a separate count the object would be deleted twice at the end of the block.
    RefPtr<Counted> self(c.get());  // a raw pointer takes one more reference
    EXPECT_EQ(c->referenceCount(), 2);
  }
  // Both remaining holders ended with the block, and the last one deleted the object.
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace platform

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "rules/ChunkedArray.h"
#include "rules/SegmentedMap.h"

namespace {

// Runs stay inside one chunk, elements never move, and a cleared array refills the chunks
// it holds before it takes another.
TEST(ChunkedArray, RunsKeepTheirPlaceAndClearKeepsTheChunks) {
  ChunkedArray<std::uint32_t, 4> array;  // 16 elements a chunk
  EXPECT_EQ(array.heldBytes(), 0u);
  EXPECT_GT(array.growthBytes(1), 0u) << "the first element needs a chunk";
  const std::uint32_t first = array.appendRun(10);
  std::uint32_t* firstRun = array.run(first);
  for (std::uint32_t i = 0; i < 10; ++i) firstRun[i] = 100 + i;
  EXPECT_EQ(array.growthBytes(6), 0u) << "six more fit the chunk";
  EXPECT_GT(array.growthBytes(7), 0u);
  const std::uint32_t second = array.appendRun(7);
  EXPECT_EQ(second, 16u) << "a run that does not fit starts the next chunk";
  EXPECT_EQ(array.run(first), firstRun) << "growing moved nothing";
  EXPECT_EQ(array[first + 9], 109u);
  EXPECT_EQ(array[second], 0u) << "appended elements start value-initialised";

  const std::size_t held = array.heldBytes();
  array.clear();
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(array.heldBytes(), held);
  EXPECT_EQ(array.growthBytes(16), 0u) << "a kept chunk receives the next run";
  array.appendRun(16);
  array.appendRun(16);
  EXPECT_EQ(array.heldBytes(), held);
  EXPECT_GT(array.growthBytes(1), 0u) << "both kept chunks are full";
}

// Random keys inserted, found and missed against a standard map, through many splits of
// small segments, then again after a clear that keeps the segments.
TEST(SegmentedMap, AgreesWithAStandardMapThroughSplitsAndClears) {
  SegmentedMap<std::uint32_t, 4> map;  // 16 slots a segment: every few keys split one
  std::mt19937_64 engine(3);
  for (int round = 0; round < 3; ++round) {
    std::unordered_map<std::uint64_t, std::uint32_t> expected;
    for (std::uint32_t i = 0; i < 5000; ++i) {
      // Few distinct keys, so that most insertions find their key again.
      const std::uint64_t key = 1 + engine() % 3000;
      map(key) += i;
      expected[key] += i;
      if (i % 7 == 0) {
        const std::uint64_t probe = 1 + engine() % 6000;
        const std::uint32_t* found = map.find(probe);
        const auto it = expected.find(probe);
        ASSERT_EQ(found != nullptr, it != expected.end()) << probe;
        if (found != nullptr) {
          ASSERT_EQ(*found, it->second);
        }
      }
    }
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [key, value] : expected) {
      const std::uint32_t* found = map.find(key);
      ASSERT_NE(found, nullptr) << key;
      ASSERT_EQ(*found, value) << key;
    }
    const std::size_t held = map.heldBytes();
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(expected.begin()->first), nullptr);
    EXPECT_EQ(map.heldBytes(), held) << "a clear keeps the segments";
  }
}

}  // namespace

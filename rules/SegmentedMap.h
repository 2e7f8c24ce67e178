#pragma once

// A hash map from a non-zero 64-bit key to a trivially copyable value that grows without
// copying itself: entries live in fixed-size segments (open addressing within each), and
// a directory indexed by the top bits of the key's hash names each segment. A segment that
// fills splits in two by one more hash bit, so growing allocates one segment at a time
// and rehashes only the entries of the segment that split. clear() keeps the segments for
// reuse. Owned by one user; not thread-safe.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/ChunkedArray.h"

template <typename Value, unsigned kSegmentBits = 12>
class SegmentedMap {
 public:
  SegmentedMap() { clear(); }

  // The value of key, or null when it is missing. Valid until the next insertion.
  const Value* find(std::uint64_t key) const {
    assert(key != 0);
    const std::uint64_t hash = mix(key);
    const Slot* segment = directory[segmentIndex(hash)].at;
    for (std::uint32_t i = hash & kSlotMask;; i = (i + 1) & kSlotMask) {
      if (segment[i].key == key) return &segment[i].value;
      if (segment[i].key == 0) return nullptr;
    }
  }

  // The value of key, inserted as Value{} when missing. Valid until the next insertion.
  Value& operator()(std::uint64_t key) {
    assert(key != 0);
    const std::uint64_t hash = mix(key);
    for (;;) {
      const Entry& entry = directory[segmentIndex(hash)];
      const std::uint32_t segment = entry.segment;
      Slot* at = entry.at;
      std::uint32_t i = hash & kSlotMask;
      for (; at[i].key != 0; i = (i + 1) & kSlotMask) {
        if (at[i].key == key) return at[i].value;
      }
      if (used[segment] < kMaxUsed) {
        ++used[segment];
        ++entries;
        at[i].key = key;
        at[i].value = Value{};
        return at[i].value;
      }
      split(segment);
    }
  }

  std::size_t size() const { return entries; }
  // Segments in use, and the directory's length: what heldBytes() and growthBytes() follow.
  std::size_t shape() const { return (slots.size() >> kSegmentBits) + directory.size(); }

  // Forgets every entry and keeps the segments.
  void clear() {
    slots.clear();
    const std::uint32_t first = newSegment(0);
    directory.assign(1, Entry{slots.run(first << kSegmentBits), first});
    globalDepth = 0;
    entries = 0;
  }

  // The segments held, in use or kept for reuse, and the directory.
  std::size_t heldBytes() const {
    return slots.heldBytes() + directory.capacity() * sizeof(Entry) +
           (used.capacity() + depth.capacity()) * sizeof(std::uint32_t) +
           scratch.capacity() * sizeof(Slot);
  }
  // What the next split may allocate: a segment and a directory twice the size.
  std::size_t growthBytes() const {
    return slots.growthBytes(kSlots) + 2 * directory.size() * sizeof(Entry) +
           2 * sizeof(std::uint32_t) + (scratch.empty() ? kSlots * sizeof(Slot) : 0);
  }

  // The segments kept by clear() and not in use again, and freeing the last of them.
  std::size_t keptBytes() const { return slots.keptBytes(); }
  bool releaseKept() { return slots.releaseKept(); }

  static std::uint64_t mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return key;
  }

 private:
  struct Slot {
    std::uint64_t key;  // 0: free
    Value value;
  };
  static constexpr std::uint32_t kSlots = std::uint32_t{1} << kSegmentBits;
  static constexpr std::uint32_t kSlotMask = kSlots - 1;
  static constexpr std::uint32_t kMaxUsed = kSlots / 4 * 3;

  std::uint32_t segmentIndex(std::uint64_t hash) const {
    return globalDepth == 0 ? 0 : static_cast<std::uint32_t>(hash >> (64 - globalDepth));
  }

  std::uint32_t newSegment(std::uint32_t localDepth) {
    const std::uint32_t segment = slots.appendRun(kSlots) >> kSegmentBits;
    if (used.size() <= segment) {
      used.resize(segment + 1);
      depth.resize(segment + 1);
    }
    used[segment] = 0;
    depth[segment] = localDepth;
    return segment;
  }

  // Splits a full segment by the next bit of the hash; the directory doubles first when the
  // segment already uses all of its bits.
  void split(std::uint32_t segment) {
    const std::uint32_t local = depth[segment];
    assert(local < 64 - kSegmentBits);
    if (local == globalDepth) {
      std::vector<Entry> doubled(directory.size() * 2);
      for (std::size_t i = 0; i < directory.size(); ++i) {
        doubled[2 * i] = doubled[2 * i + 1] = directory[i];
      }
      directory.swap(doubled);
      ++globalDepth;
    }
    const std::uint32_t sibling = newSegment(local + 1);
    depth[segment] = local + 1;
    // Directory entries whose next bit is 1 now name the new segment.
    const unsigned shift = globalDepth - local - 1;
    Slot* siblingAt = slots.run(sibling << kSegmentBits);
    for (std::size_t i = 0; i < directory.size(); ++i) {
      if (directory[i].segment == segment && ((i >> shift) & 1) != 0) {
        directory[i] = Entry{siblingAt, sibling};
      }
    }
    Slot* at = slots.run(segment << kSegmentBits);
    scratch.assign(at, at + kSlots);
    for (std::uint32_t i = 0; i < kSlots; ++i) at[i] = Slot{};
    used[segment] = 0;
    for (const Slot& slot : scratch) {
      if (slot.key == 0) continue;
      const std::uint64_t hash = mix(slot.key);
      const std::uint32_t target = directory[segmentIndex(hash)].segment;
      Slot* into = directory[segmentIndex(hash)].at;
      std::uint32_t i = hash & kSlotMask;
      while (into[i].key != 0) i = (i + 1) & kSlotMask;
      into[i] = slot;
      ++used[target];
    }
  }

  // A segment and where its slots are.
  struct Entry {
    Slot* at;
    std::uint32_t segment;
  };

  ChunkedArray<Slot, kSegmentBits> slots;  // one segment per chunk
  std::vector<Entry> directory;            // segment by the hash's top globalDepth bits
  std::vector<std::uint32_t> used;         // entries per segment
  std::vector<std::uint32_t> depth;        // hash bits each segment's entries share
  std::vector<Slot> scratch;               // a segment's entries while it splits
  unsigned globalDepth = 0;
  std::size_t entries = 0;
};

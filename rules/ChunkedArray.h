#pragma once

// An array of trivially copyable elements addressed by a 32-bit index, held in chunks of a
// fixed size that are allocated one at a time and never moved or copied: growing never
// holds an old and a new buffer at once, and an element's address stays valid until
// clear(). clear() keeps the chunks for reuse, so a pool refilled after clear() allocates
// nothing until it outgrows what it held before; releaseKept() frees the kept chunks that a
// smaller refill leaves unused. Owned by one user; not thread-safe.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T, unsigned kChunkBits>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T>);
  static_assert(kChunkBits >= 1 && kChunkBits <= 24);

 public:
  static constexpr std::uint32_t kChunkSize = std::uint32_t{1} << kChunkBits;
  static constexpr std::size_t kChunkBytes = sizeof(T) * kChunkSize;
  // What a chunk takes from the process: its bytes and, at most, a page the allocator adds
  // (its header makes a large block span one page more).
  static constexpr std::size_t kHeldPerChunk = kChunkBytes + 4096;

  T& operator[](std::uint32_t index) {
    assert(index < count);
    return chunks[index >> kChunkBits][index & kMask];
  }
  const T& operator[](std::uint32_t index) const {
    assert(index < count);
    return chunks[index >> kChunkBits][index & kMask];
  }
  // A pointer to run elements from index, which must lie in one chunk (as every run that
  // appendRun made does).
  T* run(std::uint32_t index) { return &chunks[index >> kChunkBits][index & kMask]; }
  const T* run(std::uint32_t index) const { return &chunks[index >> kChunkBits][index & kMask]; }

  std::uint32_t size() const { return count; }
  bool empty() const { return count == 0; }
  // The chunks that hold elements; heldBytes() and growthBytes() change only with it.
  std::size_t chunksInUse() const { return count == 0 ? 0 : ((count - 1) >> kChunkBits) + 1; }

  // Appends length value-initialised elements lying in one chunk and returns the first's
  // index; when the current chunk has too little room left, its rest stays unused.
  std::uint32_t appendRun(std::uint32_t length) {
    assert(length <= kChunkSize);
    if (length == 0) return count;
    const std::uint32_t used = count & kMask;
    if (used != 0 && used + length > kChunkSize) count += kChunkSize - used;
    const std::uint32_t first = count;
    assert(first <= UINT32_MAX - length);
    if ((first >> kChunkBits) >= chunks.size()) {
      chunks.push_back(std::make_unique_for_overwrite<T[]>(kChunkSize));
    }
    T* at = run(first);
    for (std::uint32_t i = 0; i < length; ++i) at[i] = T{};
    count = first + length;
    return first;
  }
  std::uint32_t push(const T& value) {
    const std::uint32_t index = appendRun(1);
    (*this)[index] = value;
    return index;
  }

  // Forgets every element and keeps the chunks.
  void clear() { count = 0; }
  // Forgets the elements from size on and keeps the chunks.
  void truncate(std::uint32_t size) {
    assert(size <= count);
    count = size;
  }

  // Every chunk held, in use or kept for reuse, and the table of chunk pointers.
  std::size_t heldBytes() const {
    return chunks.size() * kHeldPerChunk + chunks.capacity() * sizeof(chunks[0]);
  }
  // The bytes a run of up to length elements appended now may allocate: one chunk when no
  // held chunk is left to receive it, else nothing.
  std::size_t growthBytes(std::uint32_t length) const {
    if (length == 0) return 0;
    const std::uint32_t used = count & kMask;
    if (used != 0 && used + length <= kChunkSize) return 0;
    const std::size_t next = (count >> kChunkBits) + (used != 0 ? 1 : 0);
    if (next < chunks.size()) return 0;
    const std::size_t table = chunks.size() == chunks.capacity() ? sizeof(chunks[0]) * next : 0;
    return kHeldPerChunk + table;
  }
  // The chunks kept after the last one in use, which releaseKept() can give back.
  std::size_t keptBytes() const { return (chunks.size() - chunksInUse()) * kHeldPerChunk; }
  // Frees the last kept chunk that holds no element; false when there is none.
  bool releaseKept() {
    if (chunks.size() <= chunksInUse()) return false;
    chunks.pop_back();
    return true;
  }

 private:
  static constexpr std::uint32_t kMask = kChunkSize - 1;

  std::vector<std::unique_ptr<T[]>> chunks;
  std::uint32_t count = 0;
};

/*
 * Passes functions between threads through one queue behind a mutex. Running and discarding both
 * swap the whole queue into a local one, so the lock is held only briefly.
 */
#include "platform/MainThread.h"

#include <deque>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct PostQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> functions;
};

PostQueue& queue() {
  static PostQueue instance;
  return instance;
}

}  // namespace

void MainThread::post(std::function<void()> fn) {
  if (!fn) return;
  PostQueue& q = queue();
  std::lock_guard lock(q.mutex);
  q.functions.push_back(std::move(fn));
}

std::size_t MainThread::runPosted() {
  std::deque<std::function<void()>> batch;
  {
    PostQueue& q = queue();
    std::lock_guard lock(q.mutex);
    batch.swap(q.functions);
  }
  // The lock is free by now, so a function may call post(); its work lands in the emptied queue.
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t MainThread::pendingCount() {
  PostQueue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.functions.size();
}

void MainThread::discardPending() {
  // Declared outside the locked block, so captured objects are destroyed after the unlock.
  std::deque<std::function<void()>> dropped;
  PostQueue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.functions);
  }
}

}  // namespace platform

/*
 * Appends each message box to one process-wide list behind a mutex, which callers read as a copy.
 */
#include "platform/MessageBox.h"

#include <mutex>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

struct Shown {
  std::mutex mutex;
  std::vector<MessageBoxRecord> records;
};

Shown& shownBoxes() {
  static Shown instance;
  return instance;
}

}  // namespace

void MessageBox::show(std::string message, std::string title) {
  // The log line is built first because both strings are moved into the record below.
  Log::info("message box: " + title + ": " + message);
  Shown& s = shownBoxes();
  std::lock_guard lock(s.mutex);
  s.records.push_back({std::move(message), std::move(title)});
}

std::vector<MessageBoxRecord> MessageBox::shown() {
  Shown& s = shownBoxes();
  std::lock_guard lock(s.mutex);
  return s.records;
}

void MessageBox::clear() {
  Shown& s = shownBoxes();
  std::lock_guard lock(s.mutex);
  s.records.clear();
}

}  // namespace platform

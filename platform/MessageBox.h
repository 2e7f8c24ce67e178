#pragma once
// Message boxes for failures the user must see. Headless they never block: each one is
// logged and recorded for tests. Safe to call from any thread.

#include <string>
#include <vector>

namespace platform {

struct MessageBoxRecord {
  std::string message;
  std::string title;
};

class MessageBox {
 public:
  static void show(std::string message, std::string title);
  static std::vector<MessageBoxRecord> shown();
  static void clear();
};

}  // namespace platform

#pragma once
// A node for tests that writes what happens to it into a shared journal: "build:<name>",
// "enter:<name>", "exit:<name>", "update:<name>", "destroy:<name>". The node shares the
// journal, so a node released after the test body (by the fixture's director reset) still
// writes into live memory. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"

namespace platform::testing {

class RecordingNode : public Node {
 public:
  using Journal = std::vector<std::string>;

  static std::shared_ptr<Journal> newJournal() { return std::make_shared<Journal>(); }
  static RefPtr<RecordingNode> create(std::string name, std::shared_ptr<Journal> journal) {
    return makeRef<RecordingNode>(std::move(name), std::move(journal));
  }
  RecordingNode(std::string name, std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {
    setName(std::move(name));
  }
  ~RecordingNode() override { note("destroy"); }

  void update(float) override { note("update"); }

 protected:
  void build() override { note("build"); }
  void onEnter() override { note("enter"); }
  void onExit() override { note("exit"); }

 private:
  void note(const char* what) { journal_->push_back(std::string(what) + ":" + name()); }

  std::shared_ptr<Journal> journal_;
};

}  // namespace platform::testing

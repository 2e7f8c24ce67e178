#pragma once
// Fixture for action tests: a running scene on the director and a journal that
// call-backs write into, so a test can run actions on nodes of the scene and step the
// frame loop by chosen delta times.

#include <functional>
#include <string>
#include <vector>

#include "platform/ActionInstant.h"
#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tests/support/PlatformTest.h"

namespace platform::testing {

class ActionTestScene : public PlatformTest {
 protected:
  ActionTestScene() : scene(Scene::create()) { Director::shared().runWithScene(scene); }

  // A plain node added to the scene (or to parent).
  RefPtr<Node> addNode(Node* parent = nullptr) {
    RefPtr<Node> node = Node::create();
    (parent ? parent : scene.get())->addChild(node);
    return node;
  }
  void step(double dt) { Director::shared().step(dt); }
  // A call-back that writes the word into the journal.
  RefPtr<CallBack> note(std::string word) {
    return CallBack::create([this, word] { journal.push_back(word); });
  }
  RefPtr<CallBack> call(std::function<void()> fn) { return CallBack::create(std::move(fn)); }

  RefPtr<Scene> scene;
  std::vector<std::string> journal;
};

}  // namespace platform::testing

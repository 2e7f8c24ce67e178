/*
 * Renders a scene in two passes: a walk queues a step for each shown node and for the commands its
 * draw() adds, then the steps run sorted by global z. Node steps exist only with a backend;
 * headless, just the commands run. Commands are queued by pointer, so they must stay alive until
 * their step has run.
 */
#include "platform/Renderer.h"

#include <algorithm>
#include <utility>

#include "platform/Node.h"
#include "platform/NodeVisibility.h"
#include "platform/Ref.h"
#include "platform/RenderBackend.h"

namespace platform {

Renderer& Renderer::shared() {
  static Renderer instance;
  return instance;
}

void Renderer::render(Node& root) {
  ++renders_;
  queue_.clear();
  // Nodes stay alive until their steps have run, even when a command removes one.
  std::vector<RefPtr<Node>> drawn;
  root.visitInDrawOrder([this, &drawn](Node& node) {
    if (!isShownInTree(node)) return;
    const AffineTransform world = node.nodeToWorldTransform();
    if (backend_) {
      drawn.emplace_back(&node);
      queue_.push_back({0, &node, nullptr, world});
    }
    drawing_ = &node;
    node.draw(*this, world);
    drawing_ = nullptr;
  });
  // Stability keeps draw order within equal z: a node's picture at z 0 precedes its own z 0
  // commands, while a command at z -1 runs before every picture.
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const Step& a, const Step& b) { return a.globalZ < b.globalZ; });
  const std::vector<Step> steps = std::move(queue_);
  queue_.clear();
  if (backend_) backend_->beginScene(root);
  for (const Step& step : steps) {
    if (!step.command) {
      if (backend_) backend_->drawNode(*step.node, step.nodeToWorld);
      continue;
    }
    if (backend_ && step.node) backend_->beginCommand(*step.node);
    if (step.command->func) step.command->func();
  }
  if (backend_) backend_->endScene(root);
}

void Renderer::addCommand(CustomCommand& command) {
  // Commands added outside the walk never run: the next render clears the queue first.
  queue_.push_back({command.globalZOrder(), drawing_, &command, command.modelView()});
}

void Renderer::setBackend(RenderBackend* backend) {
  backend_ = backend;
  if (backend) {
    // The listener holds the raw pointer, so set another backend or null before destroying this
    // one.
    graphics_.setDrawListener(
        [backend](const GraphicsRecorder::Draw& draw) { backend->drawArrays(draw); });
  } else {
    graphics_.setDrawListener({});
  }
}

void Renderer::reset() {
  queue_.clear();
  graphics_.reset();
  drawCalls_ = 0;
  renders_ = 0;
}

}  // namespace platform

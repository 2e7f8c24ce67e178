/*
 * A render gathers the commands of the shown nodes, sorts them and only then runs them, after the
 * walk over the tree is done. The queue holds plain pointers, so a command must stay alive until
 * the render has run it.
 */
#include "platform/Renderer.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/NodeVisibility.h"

namespace platform {

Renderer& Renderer::shared() {
  static Renderer instance;
  return instance;
}

void Renderer::render(Node& root) {
  ++renders_;
  queue_.clear();
  root.visitInDrawOrder([this](Node& node) {
    if (isShownInTree(node)) node.draw(*this, node.nodeToWorldTransform());
  });
  // Stable, so commands with equal z keep the draw order of their nodes.
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const CustomCommand* a, const CustomCommand* b) {
                     return a->globalZOrder() < b->globalZOrder();
                   });
  const std::vector<CustomCommand*> commands = std::move(queue_);
  queue_.clear();
  for (CustomCommand* command : commands) {
    if (command->func) command->func();
  }
}

void Renderer::addCommand(CustomCommand& command) { queue_.push_back(&command); }

void Renderer::reset() {
  queue_.clear();
  graphics_.reset();
  drawCalls_ = 0;
  renders_ = 0;
}

}  // namespace platform

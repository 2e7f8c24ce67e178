#pragma once
// Draws a scene: walks its shown nodes in draw order, lets each queue its custom commands
// (Node::draw), then runs the commands by global z. Headless, nothing reaches a screen:
// the commands draw into the GraphicsRecorder, and the renderer counts the draw calls the
// commands report. The director renders the shown scenes once per tick. One shared
// instance; main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CustomCommand.h"
#include "platform/GraphicsRecorder.h"

namespace platform {

class Node;

class Renderer {
 public:
  static Renderer& shared();

  void render(Node& root);
  // From a node's draw(): the command runs later in this render.
  void addCommand(CustomCommand& command);

  // Draw calls, as reported by the commands.
  void addDrawnBatches(int count) { drawCalls_ += static_cast<std::uint64_t>(count); }
  std::uint64_t drawCallCount() const { return drawCalls_; }
  std::uint64_t renderCount() const { return renders_; }
  GraphicsRecorder& graphics() { return graphics_; }

  // Counters and the recorder back to zero (tests).
  void reset();

 private:
  std::vector<CustomCommand*> queue_;
  GraphicsRecorder graphics_;
  std::uint64_t drawCalls_ = 0;
  std::uint64_t renders_ = 0;
};

}  // namespace platform

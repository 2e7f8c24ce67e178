#pragma once
// Draws a scene: walks its shown nodes in draw order, lets each queue its custom commands
// (Node::draw), then runs the commands by global z. Headless, nothing reaches a screen:
// the commands draw into the GraphicsRecorder, and the renderer counts the draw calls the
// commands report. With a drawing backend installed, the backend also draws every shown
// node's own content, in the same order, interleaved with the commands (a node's content
// counts as global z 0), and hears every draw the commands make. The director renders the
// shown scenes once per tick. One shared instance; main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AffineTransform.h"
#include "platform/CustomCommand.h"
#include "platform/GraphicsRecorder.h"

namespace platform {

class Node;
class RenderBackend;

class Renderer {
 public:
  static Renderer& shared();

  void render(Node& root);
  // From a node's draw(): the command runs later in this render.
  void addCommand(CustomCommand& command);

  // The backend that puts the walks on a screen, or null (headless); not owned.
  void setBackend(RenderBackend* backend);
  RenderBackend* backend() const { return backend_; }

  // Draw calls, as reported by the commands.
  void addDrawnBatches(int count) { drawCalls_ += static_cast<std::uint64_t>(count); }
  std::uint64_t drawCallCount() const { return drawCalls_; }
  std::uint64_t renderCount() const { return renders_; }
  GraphicsRecorder& graphics() { return graphics_; }

  // Counters and the recorder back to zero (tests); the backend stays.
  void reset();

 private:
  // One step of a render: a custom command, or (with a backend) a node's own content.
  struct Step {
    float globalZ;
    Node* node;
    CustomCommand* command;  // null: the node's content
    AffineTransform nodeToWorld;
  };

  std::vector<Step> queue_;
  Node* drawing_ = nullptr;  // the node whose draw() runs, for addCommand
  GraphicsRecorder graphics_;
  RenderBackend* backend_ = nullptr;
  std::uint64_t drawCalls_ = 0;
  std::uint64_t renders_ = 0;
};

}  // namespace platform

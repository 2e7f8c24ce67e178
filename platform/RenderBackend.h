#pragma once
// What a drawing backend implements to put the renderer's walk of a scene on a screen. The
// renderer hands it every shown node in draw order, interleaved with the nodes' custom
// commands by global z exactly as the commands run, and every draw a command makes on the
// graphics recorder. Headless no backend is installed; one installed backend at a time, not
// owned by the renderer. Main thread only.

#include "platform/AffineTransform.h"
#include "platform/GraphicsRecorder.h"

namespace platform {

class Node;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Around the walk of one scene (the director walks a fading scene's outgoing one first).
  virtual void beginScene(Node& scene) = 0;
  virtual void endScene(Node& scene) = 0;
  // The node's own picture, text or shapes, over everything drawn before it.
  virtual void drawNode(Node& node, const AffineTransform& nodeToWorld) = 0;
  // A custom command queued by node's draw() runs now; its draws follow through drawArrays.
  virtual void beginCommand(Node& node) = 0;
  virtual void drawArrays(const GraphicsRecorder::Draw& draw) = 0;
};

}  // namespace platform

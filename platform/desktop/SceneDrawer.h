#pragma once
// Draws the renderer's walks of the shown scenes with one SDL renderer, in the window's
// pixels: each node with its world transform, displayed colour and opacity (sprites and
// their sheet frames, loading bars, labels, colour layers, drawing nodes, particle
// explosions, scroll views' backgrounds and bars), and the custom commands' vertices.
// Whatever a clipping node or a scroll view hides is cut away exactly, pixel row by pixel
// row, by the same polygons and fill rules that decide it headless. During a fade only the
// scene the fade shows is drawn, under the fade's black. Installed on the Renderer by the
// desktop host; main thread only.

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/AffineTransform.h"
#include "platform/Color.h"
#include "platform/RenderBackend.h"
#include "platform/View.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/LabelTextures.h"
#include "platform/desktop/ScreenRegion.h"

namespace platform {
class ClippingNode;
class DrawNode;
class LabelTTF;
class LayerColor;
class ParticleExplosion;
class ScrollView;
class Sprite;
}  // namespace platform

namespace platform::desktop {

class SceneDrawer : public RenderBackend {
 public:
  SceneDrawer(SDL_Renderer* renderer, ArtLibrary& art, LabelTextures& labels);

  // A frame starts: takes the view's placing of the design space in the output. The
  // output is cleared (black bars around the design space) when the first scene is drawn.
  void beginFrame(const View& view);
  // The frame's scenes are drawn: the fade's black goes over them.
  void endFrame();
  // Whether anything was drawn since beginFrame (a stopped director draws nothing).
  bool hasDrawn() const { return drawn_; }
  // Design points to output pixels (y down) for this frame.
  const AffineTransform& designToPixels() const { return toPixels_; }

  void beginScene(Node& scene) override;
  void endScene(Node& scene) override;
  void drawNode(Node& node, const AffineTransform& nodeToWorld) override;
  void beginCommand(Node& node) override;
  void drawArrays(const GraphicsRecorder::Draw& draw) override;

 private:
  // What hides parts of a node: every clipping node and scroll view above it.
  struct Clips {
    bool hidden = false;  // nothing of the node shows
    std::vector<const ScreenRegion*> regions;
  };
  struct ClipRegion {
    ScreenRegion region;
    bool nothing = false;     // shows nothing
    bool everything = false;  // hides nothing
  };
  // How a texture lies on the pixels a shape covers.
  struct TextureMapping {
    SDL_Texture* texture;
    AffineTransform pixelsToNode;
    Rect nodeRect;
    float uLeft, uRight, vTop, vBottom;  // at the node rectangle's edges
    bool axisAligned;
  };

  const Clips& clipsOf(const Node& node);
  const ClipRegion& regionOf(const ClippingNode& clip);
  const ClipRegion& regionOf(const ScrollView& view);

  void drawSprite(Sprite& sprite, const AffineTransform& world, float revealed);
  void drawLabel(LabelTTF& label, const AffineTransform& world);
  void drawColorLayer(LayerColor& layer, const AffineTransform& world);
  void drawShapes(DrawNode& shapes, const AffineTransform& world);
  void drawParticles(ParticleExplosion& particles, const AffineTransform& world);
  void drawScrollView(ScrollView& view, const AffineTransform& world);

  // The picture's texels src on the node rectangle rect, through nodeToPixels.
  void drawPicture(const ArtLibrary::Picture& picture, Rect src, Rect rect,
                   const AffineTransform& nodeToPixels, bool flipX, bool flipY, SDL_Color color,
                   const Clips& clips);
  // The pixels of shape (less what clips hide) in colour, or textured through mapping.
  void paintRegion(const ScreenRegion& shape, const Clips& clips, SDL_Color color,
                   const TextureMapping* mapping);
  void clearIfFirst();

  SDL_Renderer* renderer_;
  ArtLibrary& art_;
  LabelTextures& labels_;
  AffineTransform toPixels_;
  float pixelScale_ = 1;
  SDL_Rect viewport_{0, 0, 0, 0};
  bool cleared_ = false;
  bool drawn_ = false;
  bool skipScene_ = false;
  std::unordered_map<const Node*, ClipRegion> regions_;
  Clips clips_;
  // Scratch, kept to spare allocations.
  Intervals row_;
  Intervals other_;
  Intervals both_;
  Intervals previous_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform::desktop

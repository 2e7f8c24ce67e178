/*
 * Paints the nodes of a scene through an SDL renderer, turning design space, where y grows upward,
 * into frame pixels, where y grows downward. A frame runs beginFrame, then beginScene, the
 * drawNode and drawArrays calls and endScene for a scene, and last endFrame. drawNode picks a
 * method by node type; those methods gather the clips of the node's ancestors, then send pictures
 * to drawPicture and plain shapes to paintRegion, which works row by row where a direct SDL call
 * will not do. Clip regions stay cached until the next beginScene, and the vertex, index and row
 * buffers are members reused between draws.
 */
#include "platform/desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/AssetManifest.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/DrawNode.h"
#include "platform/LabelTTF.h"
#include "platform/LayerColor.h"
#include "platform/LoadingBar.h"
#include "platform/Node.h"
#include "platform/ParticleExplosion.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"

namespace platform::desktop {
namespace {

constexpr float kStraight = 1e-4f;  // below this a transform's skew counts as none
constexpr float kParticleFadeSeconds = 1.0f;

// The factor by which the transform scales area, negative when it mirrors. At 0 it flattens
// everything to a line or a point and has no inverse, which is why the callers test for it.
float determinant(const AffineTransform& t) { return t.a * t.d - t.b * t.c; }

// A quarter turn moves its scale into b and c, so it counts as turned here. A mirrored transform,
// with a or d negative, still counts as aligned, so callers that care about direction test the
// signs themselves.
bool isAxisAligned(const AffineTransform& t) {
  return std::abs(t.b) < kStraight && std::abs(t.c) < kStraight;
}

SDL_Color colorOf(Color3B color, std::uint8_t opacity) {
  return {color.r, color.g, color.b, opacity};
}

// Rounds to the nearest step and then clamps, so a factor outside 0 to 1 cannot wrap the byte: 200
// by 0.6 gives 120, and 200 by 2 gives 255.
std::uint8_t scaled(std::uint8_t value, float factor) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value * factor), 0L, 255L));
}

// The tint multiplies the three colour channels and the opacity multiplies alpha, both as
// fractions of 255. A red of 0.5 first becomes 128, and a tint red of 128 then brings it to 64.
SDL_Color tinted(Color4F colour, Color3B tint, std::uint8_t opacity) {
  const auto to8 = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
  };
  return {scaled(to8(colour.r), tint.r / 255.0f), scaled(to8(colour.g), tint.g / 255.0f),
          scaled(to8(colour.b), tint.b / 255.0f), scaled(to8(colour.a), opacity / 255.0f)};
}

SDL_FPoint pointOf(Vec2 p) { return {p.x, p.y}; }

// The design size of a picture file: its manifest entry, else the size the node shows it at.
Size pictureSize(std::string_view file, Size shown) {
  if (const auto size = AssetManifest::shared().pictureSize(file)) return *size;
  return shown;
}

// The texture of a picture or frame name, as a custom command binds it.
const ArtLibrary::Picture* pictureNamed(ArtLibrary& art, std::string_view name) {
  SpriteFrameCache& frames = SpriteFrameCache::shared();
  // Sheet frames are looked up before files, so a frame wins over a picture file of the same name.
  if (frames.hasSpriteFrame(name)) {
    const SpriteFrame* frame = frames.spriteFrameByName(name);
    return art.picture(name, frame->sheet(), frame->size());
  }
  return art.picture(name, {}, pictureSize(name, {}));
}

// The points go to pixels before they enter the region, because paintRegion asks regions for their
// spans by pixel row. Shapes and clips therefore have to be built with toPixels_ already applied,
// or they could not be intersected.
void addPolygonOf(ScreenRegion& region, const std::vector<Vec2>& points,
                  const AffineTransform& toPixels, FillRule rule) {
  std::vector<Vec2> pixels;
  pixels.reserve(points.size());
  for (const Vec2& p : points) pixels.push_back(toPixels.apply(p));
  region.addPolygon(pixels, rule);
}

// A polygon's border: bands of its width about every edge, the last point joined to the
// first (a polygon of one point is a dot).
void addBorderOf(ScreenRegion& region, const DrawNode::Polygon& polygon,
                 const AffineTransform& toPixels) {
  if (!(polygon.borderWidth > 0) || polygon.points.empty()) return;
  // The square root of the area factor is the mean length scale: at 2 by 2 the determinant is 4
  // and a width of 3 becomes 6 pixels. Under uneven scaling the border keeps one width all round
  // instead of stretching with the shape.
  const float radius = polygon.borderWidth * std::sqrt(std::abs(determinant(toPixels)));
  const std::size_t n = polygon.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    region.addBand(toPixels.apply(polygon.points[i]), toPixels.apply(polygon.points[(i + 1) % n]),
                   radius);
  }
}

// All four corners are transformed, so a turned rectangle becomes a turned quad and not its
// bounding box. The flip of y reverses the order of the corners, which the non-zero rule does not
// mind.
ScreenRegion quadRegion(Rect rect, const AffineTransform& toPixels) {
  const Vec2 corners[4] = {toPixels.apply({rect.minX(), rect.minY()}),
                           toPixels.apply({rect.maxX(), rect.minY()}),
                           toPixels.apply({rect.maxX(), rect.maxY()}),
                           toPixels.apply({rect.minX(), rect.maxY()})};
  ScreenRegion region;
  region.addPolygon(corners, FillRule::NonZero);
  return region;
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, ArtLibrary& art, LabelTextures& labels)
    : renderer_(renderer), art_(art), labels_(labels) {}

void SceneDrawer::beginFrame(const View& view) {
  const Rect viewport = view.viewportInFrame();
  pixelScale_ = view.scaleX();
  const float designHeight = view.designResolutionSize().height;
  // Scales by pixelScale_ on both axes and flips y about the viewport. With a scale of 2, a design
  // height of 320 and a viewport starting at y 10, design y 0 lands on pixel 650 and design y 320
  // on pixel 10.
  toPixels_ = {pixelScale_, 0, 0, -pixelScale_, viewport.minX(),
               viewport.minY() + designHeight * pixelScale_};
  // The edges are rounded and the size is taken from their difference, so both sides fall on the
  // nearest pixel: 10.4 to 90.6 gives 10 to 91, a width of 81. Rounding the width of 80.2 by
  // itself would end the viewport at 90.
  const int x0 = static_cast<int>(std::floor(viewport.minX() + 0.5f));
  const int y0 = static_cast<int>(std::floor(viewport.minY() + 0.5f));
  viewport_ = {x0, y0, static_cast<int>(std::floor(viewport.maxX() + 0.5f)) - x0,
               static_cast<int>(std::floor(viewport.maxY() + 0.5f)) - y0};
  cleared_ = false;
  drawn_ = false;
}

// Runs the frame's setup once, at its first scene, so a second scene in the same frame does not
// wipe the first. A frame without a scene is not cleared at all.
void SceneDrawer::clearIfFirst() {
  if (cleared_) return;
  cleared_ = true;
  drawn_ = true;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Nothing of a scene reaches the bars around the design space.
  SDL_RenderSetClipRect(renderer_, &viewport_);
  // Untextured geometry blends by the renderer's draw mode, so the translucent fills of
  // paintRegion rely on this setting.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneDrawer::endFrame() {
  const Director& director = Director::shared();
  // drawn_ is set by the frame's first beginScene, so the black cover of a fade is laid only over
  // a picture painted in this frame. It comes after all scenes, since it has to darken what they
  // drew.
  if (drawn_ && director.outgoingScene()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, director.fadeOpacity());
    SDL_RenderFillRect(renderer_, &viewport_);
  }
  // Stands outside the condition, so the label textures are told of the frame's end even when no
  // scene was drawn.
  labels_.endFrame();
}

void SceneDrawer::beginScene(Node& scene) {
  clearIfFirst();
  // Regions are keyed by node address and hold pixel positions, so they are good for one pass over
  // one scene. Kept longer, they would show clips where nodes used to be, or answer for a new node
  // at an old address.
  regions_.clear();
  // A fade shows the outgoing scene until its half, then the incoming one.
  const Director& director = Director::shared();
  const Scene* outgoing = director.outgoingScene();
  const Node* shown = outgoing && director.transitionProgress() < 0.5
                          ? static_cast<const Node*>(outgoing)
                          : static_cast<const Node*>(director.runningScene());
  // Without a fade there is no outgoing scene and nothing is skipped. During one, the scene not
  // being shown still gets its beginScene and endScene, but drawNode and drawArrays return at
  // once: at progress 0.4 the incoming scene is skipped, from 0.5 on the outgoing one.
  skipScene_ = outgoing && shown != &scene;
}

void SceneDrawer::endScene(Node&) { skipScene_ = false; }

void SceneDrawer::beginCommand(Node&) {}

// ---- Clipping.

const SceneDrawer::ClipRegion& SceneDrawer::regionOf(const ClippingNode& clip) {
  // The region is built at the first request and reused for the other nodes below this clip, so a
  // clip and its stencil must not move while the scene is being drawn.
  const auto found = regions_.find(&clip);
  if (found != regions_.end()) return found->second;
  ClipRegion& result = regions_[&clip];
  const DrawNode* stencil = clip.stencil();
  if (stencil && stencil->isVisible()) {
    // The stencil's own transform is applied within the clipping node's space, so the stencil
    // moves, turns and scales with the clip.
    const AffineTransform toWorld = clip.nodeToWorldTransform() * stencil->nodeToParentTransform();
    // A stencil drawn at scale 0 covers nothing.
    if (determinant(toWorld) != 0.0f) {
      const AffineTransform toPixels = toPixels_ * toWorld;
      for (const DrawNode::Polygon& polygon : stencil->polygons()) {
        addPolygonOf(result.region, polygon.points, toPixels, polygon.rule);
        addBorderOf(result.region, polygon, toPixels);
      }
    }
  }
  if (clip.isInverted()) {
    // isEmpty is read before the region is inverted, so it speaks of the stencil's own shape. An
    // inverted clip with an empty stencil hides nothing and is later passed over; a normal one
    // with an empty stencil hides all that lies below it.
    result.everything = result.region.isEmpty();
    result.region.setInverted(true);
  } else {
    result.nothing = result.region.isEmpty();
  }
  return result;
}

const SceneDrawer::ClipRegion& SceneDrawer::regionOf(const ScrollView& view) {
  const auto found = regions_.find(&view);
  if (found != regions_.end()) return found->second;
  ClipRegion& result = regions_[&view];
  // The window is the view's own box under its full transform, so a turned view clips to a turned
  // quad.
  result.region = quadRegion({Vec2{}, view.contentSize()}, toPixels_ * view.nodeToWorldTransform());
  return result;
}

// Returns the shared clips_, which the next call overwrites, so a caller must finish with one
// node's clips before asking for another's. It must also test hidden first, because the walk stops
// at the clip that hides everything and leaves the list incomplete. The list points into regions_,
// whose entries therefore have to stay in place while others are added.
const SceneDrawer::Clips& SceneDrawer::clipsOf(const Node& node) {
  clips_.hidden = false;
  clips_.regions.clear();
  // A clipping node and a scroll view hide parts of what lies below them, not of themselves.
  for (const Node* n = node.parent(); n; n = n->parent()) {
    const ClipRegion* region = nullptr;
    if (const auto* clip = dynamic_cast<const ClippingNode*>(n)) {
      region = &regionOf(*clip);
    } else if (const auto* view = dynamic_cast<const ScrollView*>(n)) {
      region = &regionOf(*view);
    }
    if (!region || region->everything) continue;
    if (region->nothing) {
      clips_.hidden = true;
      break;
    }
    clips_.regions.push_back(&region->region);
  }
  return clips_;
}

// ---- Painting.

void SceneDrawer::paintRegion(const ScreenRegion& shape, const Clips& clips, SDL_Color color,
                              const TextureMapping* mapping) {
  // Paints by scanline: for each pixel row it takes the shape's spans at the row's centre, cuts
  // them by the clips in turn, snaps them to whole pixels and adds a rectangle for each span left.
  // One SDL call then draws them all. An inverted shape has no useful top or bottom, so it is
  // scanned over the whole viewport.
  const bool inverted = shape.isInverted();
  const int top = std::max(viewport_.y, inverted ? viewport_.y
                                                 : static_cast<int>(std::floor(shape.top())));
  const int bottom = std::min(viewport_.y + viewport_.h,
                              inverted ? viewport_.y + viewport_.h
                                       : static_cast<int>(std::ceil(shape.bottom())));
  const float left = static_cast<float>(viewport_.x);
  const float right = static_cast<float>(viewport_.x + viewport_.w);
  vertices_.clear();
  indices_.clear();
  previous_.clear();
  // Rows of an unturned picture or a plain colour whose spans repeat grow one rectangle.
  const bool mergeRows = !mapping || mapping->axisAligned;
  std::size_t previousFirst = 0;
  const auto vertexAt = [&](float x, float y) {
    SDL_Vertex v{{x, y}, color, {0, 0}};
    if (mapping) {
      // Goes back from the pixel to node space and reads the position as fractions of the
      // rectangle, s from the left and t from the bottom. With a rectangle 100 wide and u from 0
      // to 0.5, node x 50 gives s 0.5 and u 0.25. A flipped picture needs no case here, as its u
      // or v ends arrive swapped.
      const Vec2 n = mapping->pixelsToNode.apply({x, y});
      const Rect& r = mapping->nodeRect;
      // A span's ends lie up to half a pixel outside the picture, and SDL refuses a whole
      // draw with a single texture coordinate outside it.
      const float s =
          r.size.width > 0 ? std::clamp((n.x - r.minX()) / r.size.width, 0.0f, 1.0f) : 0;
      const float t =
          r.size.height > 0 ? std::clamp((n.y - r.minY()) / r.size.height, 0.0f, 1.0f) : 0;
      v.tex_coord = {mapping->uLeft + (mapping->uRight - mapping->uLeft) * s,
                     mapping->vBottom + (mapping->vTop - mapping->vBottom) * t};
    }
    return v;
  };
  for (int y = top; y < bottom; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    shape.intervalsAt(centre, row_);
    for (const ScreenRegion* clip : clips.regions) {
      if (row_.empty()) break;
      clip->intervalsAt(centre, other_);
      intersectIntervals(row_, other_, both_);
      row_.swap(both_);
    }
    // The pixels whose centres lie in a span, as whole columns: what a pixel shows is
    // decided at its centre, as the stencil's own test decides it.
    std::size_t kept = 0;
    for (const Interval& span : row_) {
      // A span from 10.2 to 13.7 becomes 10 to 14, the four columns whose centres 10.5 to 13.5 lie
      // inside. One from 10.6 to 11.4 holds no centre and becomes 11 to 11, which the next test
      // drops. The kept spans are packed to the front of row_ in place.
      const Interval columns{std::max(std::ceil(span.x0 - 0.5f), left),
                             std::min(std::ceil(span.x1 - 0.5f), right)};
      if (columns.x0 < columns.x1) row_[kept++] = columns;
    }
    row_.resize(kept);
    const float y0 = static_cast<float>(y);
    const float y1 = y0 + 1;
    // Spans are compared after snapping, so tiny differences between rows do not break a merge. An
    // unclipped upright area 50 rows high ends up as 4 vertices instead of 200.
    if (mergeRows && !row_.empty() && row_ == previous_) {
      for (std::size_t i = 0; i < row_.size(); ++i) {
        SDL_Vertex* quad = &vertices_[previousFirst + 4 * i];
        quad[2] = vertexAt(row_[i].x1, y1);
        quad[3] = vertexAt(row_[i].x0, y1);
      }
      continue;
    }
    previousFirst = vertices_.size();
    for (const Interval& span : row_) {
      const int first = static_cast<int>(vertices_.size());
      vertices_.push_back(vertexAt(span.x0, y0));
      vertices_.push_back(vertexAt(span.x1, y0));
      vertices_.push_back(vertexAt(span.x1, y1));
      vertices_.push_back(vertexAt(span.x0, y1));
      for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    }
    // Empty rows are recorded too, so equal spans above and below a gap do not join across it.
    previous_ = row_;
  }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, mapping ? mapping->texture : nullptr, vertices_.data(),
                     static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

// Draws the src part of the picture, in texels from its top left, into rect in node space, by one
// of three ways: row by row when clips apply, a plain copy when the picture is upright, and
// otherwise a quad of two triangles.
void SceneDrawer::drawPicture(const ArtLibrary::Picture& picture, Rect src, Rect rect,
                              const AffineTransform& nodeToPixels, bool flipX, bool flipY,
                              SDL_Color color, const Clips& clips) {
  // Also guards the inverse taken just below, which a transform with determinant 0 does not have.
  if (determinant(nodeToPixels) == 0.0f || color.a == 0) return;
  TextureMapping mapping{picture.texture,
                         nodeToPixels.inverse(),
                         rect,
                         src.minX() / static_cast<float>(picture.width),
                         src.maxX() / static_cast<float>(picture.width),
                         src.minY() / static_cast<float>(picture.height),
                         src.maxY() / static_cast<float>(picture.height),
                         isAxisAligned(nodeToPixels)};
  if (flipX) std::swap(mapping.uLeft, mapping.uRight);
  if (flipY) std::swap(mapping.vTop, mapping.vBottom);
  if (!clips.regions.empty()) {
    // Here the colour travels with the vertices, so the texture's own modulation, which a plain
    // copy may have changed, goes back to full white.
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    paintRegion(quadRegion(rect, nodeToPixels), clips, color, &mapping);
    return;
  }
  const Vec2 corners[4] = {nodeToPixels.apply({rect.minX(), rect.minY()}),
                           nodeToPixels.apply({rect.maxX(), rect.minY()}),
                           nodeToPixels.apply({rect.maxX(), rect.maxY()}),
                           nodeToPixels.apply({rect.minX(), rect.maxY()})};
  // Unturned and unmirrored on screen: a plain copy, the fastest path of every renderer.
  if (mapping.axisAligned && nodeToPixels.a > 0 && nodeToPixels.d < 0 && !flipX && !flipY) {
    const SDL_Rect texels{static_cast<int>(std::lround(src.minX())),
                          static_cast<int>(std::lround(src.minY())),
                          static_cast<int>(std::lround(src.size.width)),
                          static_cast<int>(std::lround(src.size.height))};
    // With y flipped, corner 3 is the top left on screen and corner 1 the bottom right, so width
    // and height come out positive.
    const SDL_FRect target{corners[3].x, corners[3].y, corners[1].x - corners[3].x,
                           corners[1].y - corners[3].y};
    // The source is rounded to whole texels, so a barely started loading bar can round to none:
    // 0.2 of a texel draws nothing.
    if (texels.w <= 0 || texels.h <= 0) return;
    SDL_SetTextureColorMod(picture.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(picture.texture, color.a);
    SDL_RenderCopyF(renderer_, picture.texture, &texels, &target);
    return;
  }
  SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture.texture, 255);
  const SDL_Vertex vertices[4] = {
      {pointOf(corners[0]), color, {mapping.uLeft, mapping.vBottom}},
      {pointOf(corners[1]), color, {mapping.uRight, mapping.vBottom}},
      {pointOf(corners[2]), color, {mapping.uRight, mapping.vTop}},
      {pointOf(corners[3]), color, {mapping.uLeft, mapping.vTop}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, picture.texture, vertices, 4, kQuad, 6);
}

// revealed is the fraction shown from the left. It shortens the source and the target alike, so a
// bar 200 wide at 0.5 shows its left 100 units at normal scale instead of squeezing the whole
// picture. The negated tests also turn away sizes that are not numbers.
void SceneDrawer::drawSprite(Sprite& sprite, const AffineTransform& world, float revealed) {
  const Size size = sprite.contentSize();
  if (!(size.width > 0) || !(size.height > 0) || !(revealed > 0)) return;
  const ArtLibrary::Picture* picture = nullptr;
  if (const SpriteFrame* frame = sprite.spriteFrame()) {
    picture = art_.picture(frame->name(), frame->sheet(), frame->size());
  } else if (!sprite.textureFile().empty()) {
    picture = art_.picture(sprite.textureFile(), {}, pictureSize(sprite.textureFile(), size));
  }
  if (!picture) return;
  const Clips& clips = clipsOf(sprite);
  if (clips.hidden) return;
  const Rect src{0, 0, static_cast<float>(picture->width) * revealed,
                 static_cast<float>(picture->height)};
  drawPicture(*picture, src, {0, 0, size.width * revealed, size.height}, toPixels_ * world,
              sprite.isFlippedX(), sprite.isFlippedY(),
              colorOf(sprite.displayedColor(), sprite.displayedOpacity()), clips);
}

void SceneDrawer::drawLabel(LabelTTF& label, const AffineTransform& world) {
  // Text is made at its size in frame pixels, so it stays sharp when the design space is scaled
  // up: size 24 at a scale of 1.5 is made at 36. The node's own scale is not counted and stretches
  // the finished texture. The floor of 1 keeps tiny sizes drawable.
  const int pixels = std::max(1, static_cast<int>(std::lround(label.fontSize() * pixelScale_)));
  const ArtLibrary::Picture* text = labels_.text(label.fontName(), pixels, label.string());
  if (!text) return;
  const Clips& clips = clipsOf(label);
  if (clips.hidden) return;
  // The text at its size, shrunk where needed to fit the label's box and centred in it.
  const Size box = label.contentSize();
  const Size natural{text->width / pixelScale_, text->height / pixelScale_};
  // Starts at 1, so text is shrunk but not enlarged. A texture of 90 by 45 pixels at scale 1.5 is
  // 60 by 30 units; in a box of 40 by 30 the fit is 2/3, giving 40 by 20 with 5 units free above
  // and below. A box side of 0 sets no limit, and the text is then centred on that edge.
  float fit = 1;
  if (box.width > 0) fit = std::min(fit, box.width / natural.width);
  if (box.height > 0) fit = std::min(fit, box.height / natural.height);
  const Size shown = natural * fit;
  const Rect rect{(box.width - shown.width) / 2, (box.height - shown.height) / 2, shown.width,
                  shown.height};
  drawPicture(*text, {0, 0, static_cast<float>(text->width), static_cast<float>(text->height)},
              rect, toPixels_ * world, false, false,
              colorOf(label.displayedColor(), label.displayedOpacity()), clips);
}

void SceneDrawer::drawColorLayer(LayerColor& layer, const AffineTransform& world) {
  const Size size = layer.contentSize();
  const SDL_Color color = colorOf(layer.displayedColor(), layer.displayedOpacity());
  if (!(size.width > 0) || !(size.height > 0) || color.a == 0) return;
  const Clips& clips = clipsOf(layer);
  if (clips.hidden) return;
  const AffineTransform toPixels = toPixels_ * world;
  if (clips.regions.empty() && isAxisAligned(toPixels)) {
    const Vec2 a = toPixels.apply({0, 0});
    const Vec2 b = toPixels.apply({size.width, size.height});
    // The layer's origin is its lower corner on screen, so b lies above a; the minimum and the
    // absolute differences give a proper rectangle for mirrored layers too.
    const SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                         std::abs(b.y - a.y)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  paintRegion(quadRegion({Vec2{}, size}, toPixels), clips, color, nullptr);
}

// Polygons are painted in their stored order, the border after its own fill, so later ones cover
// earlier ones. The clips are fetched once and serve all of them.
void SceneDrawer::drawShapes(DrawNode& shapes, const AffineTransform& world) {
  if (shapes.polygons().empty()) return;
  const Clips& clips = clipsOf(shapes);
  if (clips.hidden) return;
  const AffineTransform toPixels = toPixels_ * world;
  if (determinant(toPixels) == 0.0f) return;
  const Color3B tint = shapes.displayedColor();
  const std::uint8_t opacity = shapes.displayedOpacity();
  for (const DrawNode::Polygon& polygon : shapes.polygons()) {
    ScreenRegion fill;
    addPolygonOf(fill, polygon.points, toPixels, polygon.rule);
    const SDL_Color fillColor = tinted(polygon.fill, tint, opacity);
    if (!fill.isEmpty() && fillColor.a > 0) paintRegion(fill, clips, fillColor, nullptr);
    ScreenRegion border;
    addBorderOf(border, polygon, toPixels);
    if (!border.isEmpty()) paintRegion(border, clips, tinted(polygon.border, tint, opacity), nullptr);
  }
}

void SceneDrawer::drawParticles(ParticleExplosion& particles, const AffineTransform& world) {
  const std::string picture = particles.pictureName();
  if (picture.empty() || particles.particles().empty()) return;
  const Size size = pictureSize(picture, {16, 16});
  const ArtLibrary::Picture* art = art_.picture(picture, {}, size);
  if (!art) return;
  const Clips& clips = clipsOf(particles);
  if (clips.hidden) return;
  const AffineTransform toPixels = toPixels_ * world;
  const Color3B color = particles.displayedColor();
  const std::uint8_t opacity = particles.displayedOpacity();
  const Rect src{0, 0, static_cast<float>(art->width), static_cast<float>(art->height)};
  for (const ParticleExplosion::Particle& p : particles.particles()) {
    // Each particle fades out over the last second of its life.
    const float fade = std::clamp(p.lifeLeft / kParticleFadeSeconds, 0.0f, 1.0f);
    const Rect rect{p.position.x - size.width / 2, p.position.y - size.height / 2, size.width,
                    size.height};
    drawPicture(*art, src, rect, toPixels, false, false, colorOf(color, scaled(opacity, fade)),
                clips);
  }
}

// Draws just the view's own background and scroll bar, cut by the clips of its ancestors. The
// view's own window applies to the nodes below it, when they ask clipsOf.
void SceneDrawer::drawScrollView(ScrollView& view, const AffineTransform& world) {
  const Size size = view.contentSize();
  const Clips& clips = clipsOf(view);
  if (clips.hidden) return;
  const AffineTransform toPixels = toPixels_ * world;
  const SDL_Color color = colorOf(view.displayedColor(), view.displayedOpacity());
  if (!view.backgroundImage().empty()) {
    if (const ArtLibrary::Picture* background = art_.picture(
            view.backgroundImage(), {}, pictureSize(view.backgroundImage(), size))) {
      drawPicture(*background,
                  {0, 0, static_cast<float>(background->width),
                   static_cast<float>(background->height)},
                  {Vec2{}, size}, toPixels, false, false, color, clips);
    }
  }
  const Rect bar = view.scrollBarRect();
  if (view.isScrollBarEnabled() && bar.size.width > 0 && bar.size.height > 0) {
    // The bar follows the view's opacity at six tenths: 255 gives 153.
    paintRegion(quadRegion(bar, toPixels), clips, {200, 200, 200, scaled(color.a, 0.6f)},
                nullptr);
  }
}

void SceneDrawer::drawNode(Node& node, const AffineTransform& nodeToWorld) {
  if (skipScene_) return;
  // LoadingBar is itself a Sprite, so it has to be tested first, or it would be drawn at full
  // width whatever its percent. A node of none of these types paints nothing.
  if (auto* bar = dynamic_cast<LoadingBar*>(&node)) {
    drawSprite(*bar, nodeToWorld, bar->percent() / 100.0f);
  } else if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
    drawSprite(*sprite, nodeToWorld, 1.0f);
  } else if (auto* label = dynamic_cast<LabelTTF*>(&node)) {
    drawLabel(*label, nodeToWorld);
  } else if (auto* layer = dynamic_cast<LayerColor*>(&node)) {
    drawColorLayer(*layer, nodeToWorld);
  } else if (auto* shapes = dynamic_cast<DrawNode*>(&node)) {
    drawShapes(*shapes, nodeToWorld);
  } else if (auto* particles = dynamic_cast<ParticleExplosion*>(&node)) {
    drawParticles(*particles, nodeToWorld);
  } else if (auto* view = dynamic_cast<ScrollView*>(&node)) {
    drawScrollView(*view, nodeToWorld);
  }
}

// Replays a recorded draw of raw vertices. The buffer must hold count times stride bytes, with two
// floats of position at the start of each vertex. Without a texture name, a texture coordinate or
// a picture for the name, the vertex colours are drawn plain.
void SceneDrawer::drawArrays(const GraphicsRecorder::Draw& draw) {
  if (skipScene_ || draw.count < 3 || draw.stride <= 0) return;
  const ArtLibrary::Picture* picture =
      draw.texture.empty() || draw.texCoordOffset < 0 ? nullptr : pictureNamed(art_, draw.texture);
  const AffineTransform toPixels = toPixels_ * draw.modelView;
  vertices_.clear();
  for (int i = 0; i < draw.count; ++i) {
    const std::uint8_t* at = draw.vertices.data() + static_cast<std::size_t>(i) * draw.stride;
    const auto field = [&](std::ptrdiff_t offset, void* out, std::size_t bytes) {
      // An attribute that is absent, marked by a negative offset, or that would run past the
      // vertex keeps its default of white or 0: with a stride of 20, an 8-byte field at offset 16
      // is left out. The bytes are copied because they need not be aligned for a float.
      if (offset >= 0 && static_cast<std::size_t>(offset) + bytes <= static_cast<std::size_t>(draw.stride)) {
        std::memcpy(out, at + offset, bytes);
      }
    };
    float position[2] = {0, 0};
    std::uint8_t colour[4] = {255, 255, 255, 255};
    float uv[2] = {0, 0};
    field(0, position, sizeof position);
    field(draw.colorOffset, colour, sizeof colour);
    field(draw.texCoordOffset, uv, sizeof uv);
    // Texture coordinates count up from the picture's bottom edge; SDL's from its top, and
    // SDL draws nothing of a draw with one outside the picture.
    vertices_.push_back({pointOf(toPixels.apply({position[0], position[1]})),
                         {colour[0], colour[1], colour[2], colour[3]},
                         {std::clamp(uv[0], 0.0f, 1.0f), std::clamp(1 - uv[1], 0.0f, 1.0f)}});
  }
  indices_.clear();
  // Each i is the last corner of a possible triangle. Separate triangles close at 2, 5, 8 and so
  // on, so 7 vertices give two and the seventh is ignored. Four vertices give 0 1 2 and 1 2 3 as a
  // strip, or 0 1 2 and 0 2 3 as a fan.
  for (int i = 2; i < draw.count; ++i) {
    switch (draw.primitive) {
      case Primitive::Triangles:
        if (i % 3 == 2) indices_.insert(indices_.end(), {i - 2, i - 1, i});
        break;
      case Primitive::TriangleStrip:
        indices_.insert(indices_.end(), {i - 2, i - 1, i});
        break;
      case Primitive::TriangleFan:
        indices_.insert(indices_.end(), {0, i - 1, i});
        break;
    }
  }
  if (picture) {
    SDL_SetTextureColorMod(picture->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture->texture, 255);
  }
  SDL_RenderGeometry(renderer_, picture ? picture->texture : nullptr, vertices_.data(),
                     static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace platform::desktop

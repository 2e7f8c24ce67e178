#pragma once
// The node of the scene graph: a transform (position, anchor, size, scale, rotation), a
// colour and opacity that may cascade to the children, visibility, z order, tag and name,
// children ordered by z then by order of addition, and the node's updates and schedules.
// Nodes are reference counted: a parent holds its children, and an owner may hold a node
// that is no one's child. Main thread only.
//
// Lifecycle: a node enters when it joins the running scene (inside addChild when the
// parent is running, otherwise when the scene starts) and exits when it is removed or the
// scene ends. The first enter calls build() once; every enter calls onEnter(), every exit
// onExit(). Removal with clean-up also drops the node's actions, updates, schedules and
// listeners, and those of its descendants.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AffineTransform.h"
#include "platform/Color.h"
#include "platform/Rect.h"
#include "platform/Ref.h"
#include "platform/Size.h"
#include "platform/Vec2.h"

namespace platform {

class Action;
class Renderer;

class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  static RefPtr<Node> create() { return makeRef<Node>(); }
  // Constructs a node of type T without throwing and runs its init(); null when either
  // fails.
  template <typename T, typename... Args>
  static RefPtr<T> createInitialized(Args&&... args) {
    RefPtr<T> node(new (std::nothrow) T(std::forward<Args>(args)...));
    if (!node || !node->init()) return nullptr;
    return node;
  }
  Node();
  ~Node() override;

  // Nodes alive in the process, for leak and pool tests.
  static std::size_t liveCount();

  // ---- Tree. A child must not have a parent already (asserted; a second add is ignored).
  void addChild(RefPtr<Node> child, int localZOrder = 0, int tag = kNoTag);
  void addChild(RefPtr<Node> child, int localZOrder, std::string name);
  Node* parent() const { return parent_; }
  const std::vector<RefPtr<Node>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Node* childByTag(int tag) const;
  Node* childByName(std::string_view name) const;
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);

  // ---- Drawable state.
  Vec2 position() const { return position_; }
  void setPosition(Vec2 position) { position_ = position; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  // Normalised: (0, 0) lower left, (1, 1) upper right.
  Vec2 anchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
  Vec2 anchorPointInPoints() const;
  // Layers, scenes and menus place their lower-left corner at the position; rotation and
  // scale still turn about the anchor.
  bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size size) { contentSize_ = size; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // The x scale (the common scale when both are equal).
  float scale() const { return scaleX_; }
  void setScale(float scale) { scaleX_ = scaleY_ = scale; }
  void setScale(float x, float y) { scaleX_ = x, scaleY_ = y; }
  void setScaleX(float x) { scaleX_ = x; }
  void setScaleY(float y) { scaleY_ = y; }
  // Degrees, clockwise.
  float rotation() const { return rotation_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  int localZOrder() const { return localZ_; }
  // A child given a new z goes above its siblings of that z.
  void setLocalZOrder(int z);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Colour and opacity. A node shows its own value times its parent's displayed value
  // / 255, but only when the parent cascades (off by default).
  Color3B color() const { return color_; }
  virtual void setColor(Color3B color) { color_ = color; }
  std::uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
  Color3B displayedColor() const;
  std::uint8_t displayedOpacity() const;
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }

  // ---- Transforms: T(position) · R(rotation) · S(scale) · T(-anchor × size).
  AffineTransform nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // The same, relative to the anchor point instead of the lower-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 world) const;
  Vec2 convertToWorldSpaceAR(Vec2 local) const;
  // The node's rectangle (0, 0, content size) in its parent's space.
  Rect boundingBox() const;

  // ---- Lifecycle.
  // The initialisation hook run by createInitialized; false means the node is unusable.
  virtual bool init() { return true; }
  bool isRunning() const { return running_; }
  bool isBuilt() const { return built_; }

  // ---- Per-frame update and keyed schedules (see Scheduler).
  virtual void update(float dt) { (void)dt; }
  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const;
  // Calls fn every tick (or every interval seconds) until unscheduled. A key already
  // scheduled on this node starts nothing. fn may unschedule its own key.
  void schedule(std::function<void(float)> fn, std::string key, float interval = 0);
  // Calls fn once, delay seconds from now.
  void scheduleOnce(std::function<void(float)> fn, float delay, std::string key);
  void unschedule(std::string_view key);
  bool isScheduled(std::string_view key) const;
  void unscheduleAll();

  // ---- Actions (see ActionManager). runAction returns the action that runs (a clone
  // when the action already runs elsewhere), for stopAction.
  Action* runAction(RefPtr<Action> action);
  void stopAllActions();
  void stopAction(const Action* action);
  // Holds the node's actions only (its updates and schedules go on).
  void pauseActions();
  void resumeActions();
  std::size_t numberOfRunningActions() const;

  // ---- Pause: freezes this node's actions, updates, schedules and touch listener (not
  // its children's); resume continues where it stopped.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  // Drops the actions, updates, schedules and listeners of the node and its descendants.
  void cleanup();

  // Calls fn for this node and its descendants in drawing order: children below z 0
  // first, then the node, then the other children, each subtree the same way; a later
  // node is drawn over an earlier one. Invisible subtrees are included.
  void visitInDrawOrder(const std::function<void(Node&)>& fn);

  // Called by the renderer for each shown node in draw order, with the node-to-world
  // transform; a node with its own drawing queues its commands here.
  virtual void draw(Renderer&, const AffineTransform&) {}

  // For tests and a renderer: the kind of node and the picture it shows, if any.
  virtual std::string_view typeName() const { return "Node"; }
  virtual std::string pictureName() const { return {}; }

  // Called by the tree and the director; game code does not call these.
  void enter();
  void exit();

 protected:
  // Once, at the first enter, before onEnter: build the children here.
  virtual void build() {}
  virtual void onEnter() {}
  virtual void onExit() {}

 private:
  void insertChild(RefPtr<Node> child);
  void detachChild(std::size_t index, bool cleanup);

  Node* parent_ = nullptr;
  std::vector<RefPtr<Node>> children_;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  int localZ_ = 0;
  std::uint64_t arrival_ = 0;  // order of addition among siblings of equal z
  int tag_ = kNoTag;
  std::string name_;
  Color3B color_;
  std::uint8_t opacity_ = 255;
  bool cascadeColor_ = false;
  bool cascadeOpacity_ = false;
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool running_ = false;
  bool built_ = false;
  bool paused_ = false;
};

}  // namespace platform

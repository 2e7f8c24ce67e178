/*
 * Maintains a tree of reference-counted nodes and derives draw order, transforms and displayed
 * colours from it. A parent owns its children in a vector sorted by z and then arrival number,
 * while each child points back with a raw pointer that is cleared on detaching or when the parent
 * dies. Adding to a running parent enters the child's subtree; removal exits it, optionally cleans
 * it up, and only then unlinks it. Updates, schedules and actions are forwarded to shared
 * services, with the node as the key.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/Log.h"

namespace platform {
namespace {

std::atomic<std::size_t> liveNodes{0};
// Raised for each add or reorder in any tree, so two siblings never tie on arrival.
std::uint64_t nextArrival = 0;

}  // namespace

Node::Node() { liveNodes.fetch_add(1, std::memory_order_relaxed); }

Node::~Node() {
  // A node may be destroyed while no director exists, so this asks for an existing one and skips
  // the step on null.
  if (Director* director = Director::existing()) director->forgetNode(*this);
  // A child that someone else also holds survives this node, and its back pointer would dangle.
  for (RefPtr<Node>& child : children_) child->parent_ = nullptr;
  liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Node::liveCount() { return liveNodes.load(std::memory_order_relaxed); }

void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
  if (!child) return;
  if (child->parent_ || child.get() == this) {
    // Debug builds stop here; with NDEBUG the add is logged and dropped.
    assert(!"a node can have one parent only");
    Log::error("addChild: the node already has a parent; ignored");
    return;
  }
  child->localZ_ = localZOrder;
  // Without an explicit tag the child keeps the one it already had.
  if (tag != kNoTag) child->tag_ = tag;
  child->arrival_ = ++nextArrival;
  child->parent_ = this;
  Node* added = child.get();
  insertChild(std::move(child));
  // The child enters only after it is linked, so its build() and onEnter() can already reach the
  // parent.
  if (running_) added->enter();
}

void Node::addChild(RefPtr<Node> child, int localZOrder, std::string name) {
  if (child) child->name_ = std::move(name);
  addChild(std::move(child), localZOrder, kNoTag);
}

void Node::insertChild(RefPtr<Node> child) {
  // Finds the first sibling that sorts after the child, which relies on the vector being sorted
  // already. With siblings at z 0, 0 and 5, a newly added child of z 0 has the highest arrival
  // number and goes in at index 2, before the 5.
  const auto at = std::upper_bound(children_.begin(), children_.end(), child,
                                   [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                                     if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
                                     return a->arrival_ < b->arrival_;
                                   });
  children_.insert(at, std::move(child));
}

void Node::setLocalZOrder(int z) {
  if (z == localZ_) return;
  if (!parent_) {
    localZ_ = z;
    return;
  }
  Node* parent = parent_;
  const auto it = std::find(parent->children_.begin(), parent->children_.end(), this);
  // self keeps the node alive across the erase. The node leaves the vector before its z changes,
  // because insertChild() needs the remaining siblings to be in order. It neither exits nor enters
  // on the way.
  RefPtr<Node> self = std::move(*it);
  parent->children_.erase(it);
  localZ_ = z;
  // A reordered child counts as newly added: it goes above the siblings of equal z.
  arrival_ = ++nextArrival;
  parent->insertChild(std::move(self));
}

Node* Node::childByTag(int tag) const {
  for (const RefPtr<Node>& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

Node* Node::childByName(std::string_view name) const {
  for (const RefPtr<Node>& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void Node::detachChild(std::size_t index, bool cleanup) {
  // Keep the child alive until it has exited and been cleaned up.
  const RefPtr<Node> child = children_[index];
  // The child exits while it is still linked, so onExit() can use its parent.
  if (child->running_) child->exit();
  if (cleanup) child->cleanup();
  // exit() may have changed the children: find the child again.
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  child->parent_ = nullptr;
  children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
  // The pointer is only compared, so null or a node that is not a direct child is ignored.
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = childByTag(tag)) removeChild(child, cleanup);
}

// The size is read again each round, so a sibling added by an onExit() is removed too.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  // If the parent held the last reference, this node is destroyed before the call returns, so
  // callers must not touch it afterwards.
  if (parent_) parent_->removeChild(this, cleanup);
}

Vec2 Node::anchorPointInPoints() const {
  return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

Color3B Node::displayedColor() const {
  // The parent's flag decides, not the node's own; the recursion climbs until a parent does not
  // cascade.
  if (!parent_ || !parent_->cascadeColor_) return color_;
  const Color3B p = parent_->displayedColor();
  const auto mix = [](std::uint8_t own, std::uint8_t shown) {
    return static_cast<std::uint8_t>(own * shown / 255);
  };
  return {mix(color_.r, p.r), mix(color_.g, p.g), mix(color_.b, p.b)};
}

std::uint8_t Node::displayedOpacity() const {
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  // The product is computed as int and rounded down: 128 under a displayed 128 gives 16384 / 255 =
  // 64.
  return static_cast<std::uint8_t>(opacity_ * parent_->displayedOpacity() / 255);
}

AffineTransform Node::nodeToParentTransform() const {
  const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
  const float cosine = static_cast<float>(std::cos(radians));
  const float sine = static_cast<float>(std::sin(radians));
  // Clockwise rotation in a y-up frame.
  AffineTransform t{cosine * scaleX_, -sine * scaleX_, sine * scaleY_, cosine * scaleY_, 0, 0};
  const Vec2 anchor = anchorPointInPoints();
  // With size (100, 50), anchor (0.5, 0.5) and position (10, 10), the anchor is (50, 25) in
  // points. Ignoring the anchor puts it at (60, 35), so the unrotated, unscaled lower-left corner
  // lands on (10, 10); otherwise that corner lands on (-40, -15).
  const Vec2 place = ignoreAnchor_ ? position_ + anchor : position_;
  // The translation cancels what rotation and scale do to the anchor, so the anchor always lands
  // on place.
  t.tx = place.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = place.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Ancestors multiply on the left, so the node's own transform applies first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
  return convertToNodeSpace(world) - anchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
  return convertToWorldSpace(local + anchorPointInPoints());
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect(Vec2{}, contentSize_)); }

void Node::scheduleUpdate() { Director::shared().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::shared().scheduler().unscheduleUpdate(this); }
bool Node::isUpdateScheduled() const {
  return Director::shared().scheduler().isUpdateScheduled(this);
}

void Node::schedule(std::function<void(float)> fn, std::string key, float interval) {
  Director::shared().scheduler().schedule(this, std::move(key), std::move(fn), interval);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, std::string key) {
  // A negative delay counts as 0, and the final 1 limits the schedule to one call.
  Director::shared().scheduler().schedule(this, std::move(key), std::move(fn),
                                          delay > 0 ? delay : 0, 1);
}

void Node::unschedule(std::string_view key) {
  Director::shared().scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
  return Director::shared().scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() { Director::shared().scheduler().unscheduleAll(this); }

Action* Node::runAction(RefPtr<Action> action) {
  return ActionManager::shared().run(*this, std::move(action));
}
void Node::stopAllActions() { ActionManager::shared().stopAll(*this); }
void Node::stopAction(const Action* action) { ActionManager::shared().stop(*this, action); }
void Node::pauseActions() { ActionManager::shared().pause(*this); }
void Node::resumeActions() { ActionManager::shared().resume(*this); }
std::size_t Node::numberOfRunningActions() const {
  return ActionManager::shared().runningCount(*this);
}

void Node::cleanup() {
  // Only the entries kept for the nodes are dropped; the nodes stay linked and keep their running
  // state.
  Director::shared().forgetNode(*this);
  const std::vector<RefPtr<Node>> children = children_;
  for (const RefPtr<Node>& child : children) child->cleanup();
}

void Node::visitInDrawOrder(const std::function<void(Node&)>& fn) {
  // fn may remove this node or its children. The extra reference and the copied list keep the walk
  // valid, and a child removed midway is still visited.
  const RefPtr<Node> keepAlive(this);
  const std::vector<RefPtr<Node>> children = children_;
  std::size_t i = 0;
  // Children with negative z form the front of the sorted list, so i stops at the first one to
  // draw after the node.
  for (; i < children.size() && children[i]->localZ_ < 0; ++i) children[i]->visitInDrawOrder(fn);
  fn(*this);
  for (; i < children.size(); ++i) children[i]->visitInDrawOrder(fn);
}

void Node::enter() {
  if (running_) return;
  // Set before the hooks run, so that a child added in build() or onEnter() enters at once through
  // addChild().
  running_ = true;
  if (!built_) {
    built_ = true;
    build();
  }
  onEnter();
  // Children added by build() or onEnter() have entered already; enter() skips them.
  const std::vector<RefPtr<Node>> children = children_;
  for (const RefPtr<Node>& child : children) {
    // A sibling's onEnter() may have removed this child, which the copied list still holds.
    if (child->parent_ == this) child->enter();
  }
}

void Node::exit() {
  if (!running_) return;
  // running_ is still true here and stays so until the descendants have exited. A child added by
  // onExit() therefore enters, and then exits below because the list is copied afterwards.
  onExit();
  const std::vector<RefPtr<Node>> children = children_;
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this) child->exit();
  }
  running_ = false;
}

}  // namespace platform

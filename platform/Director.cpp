/*
 * Advances the application one tick at a time and moves scenes through three slots: pending,
 * running and, during a fade, outgoing. Requests to replace a scene or to end only record what is
 * wanted; step() carries them out at fixed points, so a scene is not torn down while its own
 * actions or updates run. Scenes leave through one helper that exits, cleans up and releases them
 * in that order.
 */
#include "platform/Director.h"

#include <algorithm>

#include "platform/AudioEngine.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TickCounter.h"
#include "platform/UserDefault.h"

namespace platform {
namespace {

// Summed steps can fall just short: ten times 0.1 gives 0.9999999999999999, and without the
// tolerance a fade of 1 s would need an eleventh tick.
constexpr double kTimeTolerance = 1e-6;
Director* alive = nullptr;

void exitAndClean(RefPtr<Scene>& scene) {
  if (!scene) return;
  // The local reference empties the slot first and keeps the scene alive until both calls have
  // returned.
  const RefPtr<Scene> leaving = std::move(scene);
  leaving->exit();
  leaving->cleanup();
}

}  // namespace

Director& Director::shared() {
  static Director instance;
  return instance;
}

Director* Director::existing() { return alive; }

Director::Director() {
  // The services that nodes may use while the director releases its scenes at exit must
  // outlive it: statics made before the director are destroyed after it.
  Log::count("");
  MainThread::pendingCount();
  UserDefault::shared();
  AudioEngine::shared();
  alive = this;
}

Director::~Director() {
  // Scenes go while the director can still be found through existing(), since their nodes may call
  // it as they leave.
  purgeScenes();
  alive = nullptr;
}

Size Director::winSize() const { return view_ ? view_->designResolutionSize() : Size{}; }
Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size{}; }
Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2{}; }

void Director::runWithScene(RefPtr<Scene> scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(std::move(scene), 0);
    return;
  }
  // The slot is filled before enter(), so code run by the entering scene already finds it as the
  // running one.
  running_ = std::move(scene);
  running_->enter();
}

void Director::replaceScene(RefPtr<Scene> scene, float fadeSeconds) {
  if (!scene) return;
  if (isSceneChangePending()) {
    Log::warning("replaceScene: a scene change is already under way; ignored");
    return;
  }
  pending_ = std::move(scene);
  // Negative and NaN durations become 0, an instant change.
  pendingFade_ = fadeSeconds > 0 ? fadeSeconds : 0;
}

double Director::transitionProgress() const {
  if (!outgoing_ || fadeDuration_ <= 0) return 0;
  return std::min(1.0, fadeElapsed_ / fadeDuration_);
}

std::uint8_t Director::fadeOpacity() const {
  if (!outgoing_) return 0;
  const double p = transitionProgress();
  // Black rises and falls in a straight line: a quarter and three quarters of the way both give
  // 0.5, which rounds to 128.
  const double black = p < 0.5 ? p * 2 : (1 - p) * 2;
  return static_cast<std::uint8_t>(black * 255 + 0.5);
}

void Director::stopAnimation() {
  animating_ = false;
  UserDefault::shared().flush();
}

bool Director::step(double dt) {
  if (ended_ || !animating_) return false;
  // Handles an end asked for between ticks: the scenes leave without another tick being run or
  // counted.
  if (endRequested_) {
    purgeScenes();
    ended_ = true;
    return false;
  }
  // A negative or NaN time step becomes 0, so no clock runs backwards.
  if (!(dt >= 0)) dt = 0;
  TickCounter::advance();
  ++ticks_;
  inTick_ = true;
  MainThread::runPosted();
  if (actionService_) actionService_->tick(dt);
  scheduler_.runUpdates(dt);
  scheduler_.runSchedules(dt);
  // An end asked for during this tick skips the scene change and the drawing, yet the tick did run
  // and returns true.
  if (endRequested_) {
    purgeScenes();
    ended_ = true;
  } else {
    // Runs before drawing, so a scene that enters now is also drawn in this tick.
    advanceSceneChange(dt);
    if (outgoing_) Renderer::shared().render(*outgoing_);
    if (running_) Renderer::shared().render(*running_);
  }
  UserDefault::shared().queueWrite();
  inTick_ = false;
  return true;
}

void Director::advanceSceneChange(double dt) {
  if (outgoing_) {
    // The tick that starts a fade adds no time to it: with steps of 0.25 s, a fade of 1 s ends on
    // the fourth tick after.
    fadeElapsed_ += dt;
    if (fadeElapsed_ + kTimeTolerance >= fadeDuration_) finishFade();
    return;
  }
  if (!pending_) return;
  RefPtr<Scene> incoming = std::move(pending_);
  if (pendingFade_ <= 0) {
    // Without a fade the old scene has left before the new one enters; with a fade the new one
    // enters while the old one still runs.
    exitAndClean(running_);
    running_ = std::move(incoming);
    running_->enter();
    return;
  }
  // With no scene running, outgoing_ stays null and the new scene simply enters without a fade.
  outgoing_ = std::move(running_);
  running_ = std::move(incoming);
  fadeDuration_ = pendingFade_;
  fadeElapsed_ = 0;
  running_->enter();
}

void Director::finishFade() {
  exitAndClean(outgoing_);
  fadeDuration_ = 0;
  fadeElapsed_ = 0;
}

void Director::purgeScenes() {
  // A pending scene has not been entered, so it is dropped without exit or cleanup.
  pending_.reset();
  exitAndClean(outgoing_);
  exitAndClean(running_);
  fadeDuration_ = 0;
  fadeElapsed_ = 0;
}

// Null and repeated services are ignored, so each service is told once about a node.
void Director::addNodeService(NodeService* service) {
  if (service &&
      std::find(nodeServices_.begin(), nodeServices_.end(), service) == nodeServices_.end()) {
    nodeServices_.push_back(service);
  }
}

void Director::removeNodeService(NodeService* service) { std::erase(nodeServices_, service); }

void Director::forgetNode(Node& node) {
  scheduler_.unscheduleAll(&node);
  if (actionService_) actionService_->forgetNode(node);
  // A copy: a service may remove itself while it forgets.
  const std::vector<NodeService*> services = nodeServices_;
  for (NodeService* service : services) service->forgetNode(node);
}

void Director::reset() {
  // Scenes leave before the scheduler is cleared, so whatever they schedule on the way out is
  // dropped too.
  purgeScenes();
  scheduler_.clear();
  animating_ = true;
  endRequested_ = false;
  ended_ = false;
  ticks_ = 0;
  contentScale_ = 1.0f;
  animationInterval_ = 1.0 / 60.0;
}

}  // namespace platform

#pragma once
// The director runs the frame loop: the view, the running scene and its replacement
// through fades, the scheduler, and the tick. Headless, the host or a test calls step(dt)
// once per frame. One process-wide instance; main thread only.
//
// One tick, step(dt), in this order:
//   1. functions posted to the main thread, oldest first;
//   2. actions (the action service);
//   3. per-frame updates, in registration order;
//   4. keyed schedules, in registration order;
//   5. a pending scene change, or the progress of a running fade;
//   6. draw (the Renderer visits the scenes shown), then the user-default store takes a
//      snapshot of this tick's sets for its writer thread (the tick does not wait for it).
// Whatever is scheduled, run or posted during a tick starts on the next one. Times are
// summed in double and compared with a tolerance of 1e-6 s.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NodeService.h"
#include "platform/Ref.h"
#include "platform/Scheduler.h"
#include "platform/Size.h"
#include "platform/Vec2.h"
#include "platform/View.h"

namespace platform {

class Node;
class Scene;

class Director {
 public:
  static Director& shared();
  // The director while it exists (null during static destruction).
  static Director* existing();

  // ---- View and metrics.
  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
  // The design size (zero without a view).
  Size winSize() const;
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  float contentScaleFactor() const { return contentScale_; }
  void setContentScaleFactor(float scale) { contentScale_ = scale; }
  double animationInterval() const { return animationInterval_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }

  // ---- Scenes.
  // Runs the first scene at once; with a scene already running it acts as an instant
  // replacement.
  void runWithScene(RefPtr<Scene> scene);
  // Replaces the running scene through a fade through black lasting fadeSeconds (0: at
  // once, in step 5 of the tick). The new scene enters when the fade starts; the old one
  // keeps running until the fade ends, then exits and is released. Ignored, with a log
  // line, while another replacement is pending or fading.
  void replaceScene(RefPtr<Scene> scene, float fadeSeconds = 0);
  // The scene shown last: during a fade, the incoming one.
  Scene* runningScene() const { return running_.get(); }
  // The outgoing scene during a fade, else null.
  Scene* outgoingScene() const { return outgoing_.get(); }
  bool isSceneChangePending() const { return pending_ != nullptr || outgoing_ != nullptr; }
  // Fade progress in [0, 1] (0 without a fade) and the opacity of the black between the
  // scenes: rising to 255 at the half, falling after it.
  double transitionProgress() const;
  std::uint8_t fadeOpacity() const;
  // Touches and keys reach no scene during a scene change or after the end.
  bool acceptsInput() const { return !isSceneChangePending() && !endRequested_; }

  // Ends the application: the scenes exit and are released, and stepping stops.
  void end() { endRequested_ = true; }
  bool hasEnded() const { return ended_; }

  // ---- Frame loop.
  // Stopped (the application is in the background): step() does nothing and posted
  // functions wait. Stopping also writes the store's unsaved sets and waits for them.
  void stopAnimation();
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // One tick; false when nothing ran (stopped or ended).
  bool step(double dt);
  // Ticks run since the last reset.
  std::uint64_t tickCount() const { return ticks_; }
  bool isInTick() const { return inTick_; }

  Scheduler& scheduler() { return scheduler_; }

  // ---- Extension points: the action service is ticked in step 2; every node service
  // hears of nodes that are cleaned up or destroyed. Services are not owned.
  void setActionService(NodeService* service) { actionService_ = service; }
  NodeService* actionService() const { return actionService_; }
  void addNodeService(NodeService* service);
  void removeNodeService(NodeService* service);
  void forgetNode(Node& node);

  // Back to a fresh director for tests: the scenes exit and are released, schedules
  // dropped, the loop started, the counters zeroed. The view and services stay.
  void reset();

  ~Director();

 private:
  Director();
  void advanceSceneChange(double dt);
  void finishFade();
  void purgeScenes();

  std::unique_ptr<View> view_;
  float contentScale_ = 1.0f;
  double animationInterval_ = 1.0 / 60.0;
  RefPtr<Scene> running_;
  RefPtr<Scene> outgoing_;
  RefPtr<Scene> pending_;
  double pendingFade_ = 0;
  double fadeDuration_ = 0;
  double fadeElapsed_ = 0;
  bool animating_ = true;
  bool endRequested_ = false;
  bool ended_ = false;
  bool inTick_ = false;
  std::uint64_t ticks_ = 0;
  Scheduler scheduler_;
  NodeService* actionService_ = nullptr;
  std::vector<NodeService*> nodeServices_;
};

}  // namespace platform

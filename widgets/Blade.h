#pragma once
// A touch-trail layer: the one touch it traces, a bounded path of that touch's recent
// points (oldest first) and a small state machine that lets the trail shrink away after
// the finger lifts. Derived layers draw the path and react to its changes through the
// virtual operations. Owned by the scene it is added to; main thread only.

#include <vector>

#include "platform/Layer.h"
#include "platform/Vec2.h"

class Blade : public platform::Layer {
 public:
  static constexpr int kStateNew = 0;        // idle or tracing
  static constexpr int kStateBlocked = 1;    // pushed points are ignored
  static constexpr int kStateDisposing = 4;  // the finger lifted: one point less per frame

  Blade();

  // Sets the most points the path may hold after a push.
  virtual void InitializeWithMaximumPoint(int maximumPoint);
  // The path went over its limit: drops the two oldest points.
  virtual void OnOverPointLimit();
  // One frame of shrinking: drops the oldest point.
  virtual void DisposeStateUpdate();
  // Appends p (ignored while blocked; a disposing trail is cleared first).
  virtual void Push(platform::Vec2 p);
  // The path changed: derived layers rebuild what they draw of it.
  virtual void OnPathMemberChanged();
  // Drops the n oldest points (fewer when the path runs out).
  virtual void Pop(int n);
  virtual void SetNew();
  virtual void Block();
  virtual void SetToDisposeState();

  void update(float dt) override;

  int getID() const { return touchId; }
  void setID(int id) { touchId = id; }
  int getState() const { return state; }
  void setState(int value) { state = value; }
  platform::Vec2 getPrevPoint() const { return prevPoint; }
  void setPrevPoint(platform::Vec2 p) { prevPoint = p; }
  platform::Vec2 getCurrPoint() const { return currPoint; }
  void setCurrPoint(platform::Vec2 p) { currPoint = p; }
  void setLimit(int value) { limit = value; }
  int getLimit() const { return limit; }
  const std::vector<platform::Vec2>& getPath() const { return path; }

 protected:
  int touchId = -1;  // the traced touch, -1 = none
  int state = kStateNew;
  platform::Vec2 prevPoint;  // world coordinates
  platform::Vec2 currPoint;
  std::vector<platform::Vec2> path;  // oldest first
  int limit = 0;
};

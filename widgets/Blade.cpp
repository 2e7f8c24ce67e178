/*
 * Keeps a finger's trail as a bounded list of points and shrinks it frame by frame once it is set
 * disposing. Pushes and pops report to the derived layer through OnPathMemberChanged.
 */
#include "widgets/Blade.h"

#include <algorithm>
#include <cstddef>

Blade::Blade() = default;

void Blade::InitializeWithMaximumPoint(int maximumPoint) { limit = maximumPoint; }

void Blade::OnOverPointLimit() { Pop(2); }

void Blade::DisposeStateUpdate() { Pop(1); }

void Blade::Push(platform::Vec2 p) {
  if (state == kStateBlocked) return;
  if (state == kStateDisposing) SetNew();
  path.push_back(p);
  // With a limit of 10 the eleventh point leaves nine, as two go at once; the hook then runs twice
  // for one push.
  if (static_cast<int>(path.size()) > limit) OnOverPointLimit();
  OnPathMemberChanged();
}

void Blade::OnPathMemberChanged() {}

void Blade::Pop(int n) {
  const auto count =
      static_cast<std::ptrdiff_t>(std::min(path.size(), static_cast<std::size_t>(std::max(n, 0))));
  path.erase(path.begin(), path.begin() + count);
  if (path.size() >= 3) OnPathMemberChanged();
}

void Blade::SetNew() {
  state = kStateNew;
  path.clear();
}

void Blade::Block() { state = kStateBlocked; }

void Blade::SetToDisposeState() { state = kStateDisposing; }

void Blade::update(float) {
  if (state != kStateDisposing) return;
  if (path.size() < 2) {
    SetNew();
  } else {
    DisposeStateUpdate();
  }
}

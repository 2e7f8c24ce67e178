#pragma once
// The full-screen loading look that covers a scene while it builds itself in timed stages:
// a plain backdrop, the logo and a progress bar under it. Created by the table's and the
// main menu's staged builders, added at z 5000 once their scene is on the stage, and kept
// there (faded out) for the scene's life. The start-up loading scene draws the same look
// through buildLoadingLook(). Main thread only.

#include "platform/Layer.h"
#include "platform/LoadingBar.h"

class LoadingLayer : public platform::Layer {
 public:
  LoadingLayer() = default;

  // Sets the bar to percent (0 to 100). Only after the overlay has entered the stage.
  void UpdateLoadingState(float percent);

  // Null until the overlay has entered the stage.
  platform::LoadingBar* progressBar() const { return progressBar_; }

  // Adds the backdrop, the logo, the bar background and an empty bar to parent at z 0, in
  // that order, laid out on the visible area; returns the bar (owned by parent).
  static platform::LoadingBar* buildLoadingLook(platform::Node& parent);

  std::string_view typeName() const override { return "LoadingLayer"; }

 protected:
  void build() override;

 private:
  platform::LoadingBar* progressBar_ = nullptr;
};

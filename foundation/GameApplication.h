#pragma once
// The application object that the host drives: at start-up it asks for the drawing
// surface, sets up the window, frame rate, design resolution, resolution bucket and
// resource folders, loads the settings and runs the first scene; it saves the settings
// when the application goes to the background and reloads them when it comes back. The
// first scene comes from a factory given by the native entry function, which owns the one
// application object. Main thread only.

#include <functional>
#include <string_view>

#include "platform/Application.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Size.h"

class GameApplication : public platform::Application {
 public:
  using SceneFactory = std::function<platform::RefPtr<platform::Scene>()>;

  static constexpr std::string_view kWindowTitle = "Quorvan - Mabrisk - Pivra";

  // One row of the resolution table; only the heights take part in the choice.
  struct tagResource {
    platform::Size size;
    std::string_view directory;
  };
  static constexpr tagResource designResolutionResource{{1280, 768}, ""};
  static constexpr tagResource smallResource{{800, 480}, "small"};
  static constexpr tagResource mediumResource{{1280, 768}, "medium"};
  static constexpr tagResource largeResource{{1920, 1080}, "large"};

  explicit GameApplication(SceneFactory firstScene);
  ~GameApplication() override;

  // 8 bits per colour channel and alpha, 24-bit depth, 8-bit stencil.
  void initContextAttributes() override;
  // False only when the first scene cannot be made.
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The row whose folder and content scale serve a frame of that height in pixels.
  static const tagResource& resourceForFrameHeight(float height);

 private:
  SceneFactory firstScene;
};

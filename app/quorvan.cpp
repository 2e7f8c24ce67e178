// The game on the headless platform: the native entry makes the application, the host
// launches it, and the frame loop is stepped for a given number of frames or seconds at
// 60 frames a second. Prints each scene as it starts running and the scene running at the
// end. The user-default store is the file in the data folder ($QUORVAN_DATA_DIR).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/GameApplication.h"
#include "menus/LoadingFirstLayer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "table/GameSceneRegistration.h"

namespace {

std::unique_ptr<GameApplication> application;

// The native entry the host calls when the library starts: one application object, kept
// until the process ends; a second call replaces the first.
void nativeEntry() {
  platform::Log::debug("quorvan: native entry");
  application.reset();
  registerGameScenes();
  application = std::make_unique<GameApplication>(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
}

struct Options {
  long frames = 120;
  float frameHeight = 0;  // 0: the platform's default frame
};

void printUsage() {
  std::fprintf(stderr,
               "usage: quorvan [--frames N | --seconds S] [--frame-height PIXELS]\n"
               "  --frames        frames to run at 60 a second (default 120)\n"
               "  --seconds       the same in seconds\n"
               "  --frame-height  the host's frame height, which picks the resource bucket\n");
}

bool parseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value >= 0 && value <= 1e7;
}

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    double value = 0;
    if (i + 1 >= argc || !parseNumber(argv[i + 1], value)) return false;
    ++i;
    if (flag == "--frames") {
      options.frames = static_cast<long>(value);
    } else if (flag == "--seconds") {
      options.frames = static_cast<long>(value * 60 + 0.5);
    } else if (flag == "--frame-height" && value > 0) {
      options.frameHeight = static_cast<float>(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    printUsage();
    return 2;
  }
  platform::UserDefault::install(platform::UserDefault::openInDefaultFolder());
  platform::Director& director = platform::Director::shared();
  if (options.frameHeight > 0) {
    // The host's surface: the aspect of the default frame at the chosen height.
    const platform::Size base = platform::View::kDefaultFrameSize;
    director.setView(std::make_unique<platform::View>(
        "", platform::Size{base.width * options.frameHeight / base.height, options.frameHeight}));
  }

  nativeEntry();
  if (!application->launch()) {
    std::fprintf(stderr, "quorvan: start-up failed\n");
    return 1;
  }
  const double dt = director.animationInterval();
  const platform::Scene* shown = nullptr;
  long frame = 0;
  for (; frame <= options.frames && !director.hasEnded(); ++frame) {
    if (director.runningScene() != shown) {
      shown = director.runningScene();
      std::printf("frame %ld: %s\n", frame, shown ? std::string(shown->typeName()).c_str() : "-");
    }
    if (frame < options.frames) director.step(dt);
  }
  const platform::Scene* last = director.runningScene();
  std::printf("after %ld frames (%.3f s): %s\n", options.frames, options.frames * dt,
              last ? std::string(last->typeName()).c_str() : "no scene");
  application.reset();
  return 0;
}

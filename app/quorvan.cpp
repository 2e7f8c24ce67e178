// The game on the headless platform: the native entry makes the application, the host
// launches it, and the frame loop is stepped for a given number of frames or seconds at
// 60 frames a second. Prints each scene as it starts running and the scene running at the
// end. The user-default store is the file in the data folder ($QUORVAN_DATA_DIR).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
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
  double frameHeight = 0;  // 0: the platform's default frame
};

constexpr long kMaxFrames = 10'000'000;

app::CommandLine commandLine(Options& options) {
  app::CommandLine line(
      "quorvan", "[--frames N | --seconds S] [--frame-height PIXELS]",
      "Runs the game's start-up headless (the loading scene, then the main menu) at 60\n"
      "frames a second and prints each scene as it starts running and the one running at\n"
      "the end. The user-default store is the file in the data folder.");
  line.option("--frames", "N", "frames to run", "120",
              app::integerIn(options.frames, 0L, kMaxFrames));
  line.option("--seconds", "S", "the same in seconds of frames", "2",
              {"0.." + std::to_string(kMaxFrames / 60), [&options](std::string_view text) {
                 double seconds = 0;
                 const app::ValueReader number = app::numberIn(seconds, 0, kMaxFrames / 60, {});
                 if (!number.read(text)) return false;
                 options.frames = std::lround(seconds * 60);
                 return true;
               }});
  line.option("--frame-height", "PIXELS",
              "the host's frame height, which picks the resource bucket: small up to 480, "
              "medium up to 768, large above",
              "768", app::numberIn(options.frameHeight, 1, 100000, "1..100000"));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  app::CommandLine line = commandLine(options);
  if (const auto outcome = line.parse(argc, argv); outcome != app::CommandLine::Outcome::Run) {
    return app::CommandLine::exitStatus(outcome);
  }
  platform::UserDefault::install(platform::UserDefault::openInDefaultFolder());
  platform::Director& director = platform::Director::shared();
  if (options.frameHeight > 0) {
    // The host's surface: the aspect of the default frame at the chosen height.
    const platform::Size base = platform::View::kDefaultFrameSize;
    director.setView(std::make_unique<platform::View>(
        "", platform::Size{static_cast<float>(base.width * options.frameHeight / base.height),
                           static_cast<float>(options.frameHeight)}));
  }

  nativeEntry();
  if (!application->launch()) {
    line.report("start-up failed");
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
  // What the game set is on disk before the exit status says so.
  platform::UserDefault& store = platform::UserDefault::shared();
  if (!store.flush()) {
    line.report("cannot write the user-default store " +
              platform::Log::printable(store.file().string()));
    return 1;
  }
  return line.flushOutput() ? 0 : 1;
}

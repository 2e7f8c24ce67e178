// The game: the native entry makes the application and the host launches it. With a
// display the host is a desktop window played with the mouse, until the window closes (or
// for the frames asked for); with --headless, or without a display, the frame loop is
// stepped headless for a given number of frames or seconds at 60 frames a second; with
// --screenshot the frame after that many frames is written as a PNG, through the window
// or, without a display, SDL's offscreen driver. Prints each scene as it starts running
// and the scene running at the end. The user-default store is the file in the data folder
// ($QUORVAN_DATA_DIR).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "foundation/GameApplication.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/DesktopHost.h"
#include "table/GameStartUp.h"

namespace {

std::unique_ptr<GameApplication> application;

// The native entry the host calls when the library starts: one application object, kept
// until the process ends; a second call replaces the first.
void nativeEntry() {
  platform::Log::debug("quorvan: native entry");
  application.reset();
  application = createGameApplication();
}

struct Options {
  long frames = 120;
  double frameHeight = 0;  // 0: the platform's default frame
  bool headless = false;
  std::string screenshot;  // a PNG to write, or empty
};

constexpr long kMaxFrames = 10'000'000;

app::CommandLine commandLine(Options& options) {
  app::CommandLine line(
      "quorvan",
      "[--headless] [--screenshot FILE] [--frames N | --seconds S] [--frame-height PIXELS]",
      "Runs the game in a window, played with the mouse, when a display is available: until\n"
      "the window closes, or for the frames asked for. Headless (with --headless, or\n"
      "without a display) it runs the start-up (the loading scene, then the main menu) at\n"
      "60 frames a second. Prints each scene as it starts running and the one running at\n"
      "the end. The user-default store is the file in the data folder; real art files are\n"
      "taken from $QUORVAN_ART_DIR where they exist.");
  line.flag("--headless", "no window: the frame loop stepped as fast as it runs",
            [&options] { options.headless = true; });
  line.option("--screenshot", "FILE",
              "writes the frame after --frames frames as a PNG and ends; without a display "
              "it draws offscreen",
              "", app::textValue(options.screenshot, "a file name"));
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


// Whether the environment names a display a window could open on.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The desktop host: a window on the display, or SDL's offscreen driver for a screenshot
// without one. Null when it cannot open (the reason reported).
std::unique_ptr<platform::desktop::DesktopHost> openHost(const Options& options, bool window,
                                                         const app::CommandLine& line) {
  platform::desktop::DesktopOptions desktop;
  desktop.title = std::string(GameApplication::kWindowTitle);
  const platform::Size base = platform::View::kDefaultFrameSize;
  if (options.frameHeight > 0) {
    desktop.windowSize = {static_cast<float>(base.width * options.frameHeight / base.height),
                          static_cast<float>(options.frameHeight)};
  }
  if (!window) {
    desktop.videoDriver = "offscreen";
    desktop.softwareRenderer = true;
  }
  desktop.artFolder = platform::desktop::ArtLibrary::artFolderFromEnvironment();
  std::string error;
  auto host = platform::desktop::DesktopHost::open(desktop, error);
  if (!host) line.report(error);
  return host;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  app::CommandLine line = commandLine(options);
  if (const auto outcome = line.parse(argc, argv); outcome != app::CommandLine::Outcome::Run) {
    return app::CommandLine::exitStatus(outcome);
  }
  const bool framesGiven = line.given("--frames") || line.given("--seconds");
  bool window = !options.headless && hasDisplay();
  if (options.headless && !options.screenshot.empty()) {
    line.report("--screenshot draws a frame: it cannot run with --headless");
    return 2;
  }
  platform::UserDefault::install(platform::UserDefault::openInDefaultFolder());
  platform::Director& director = platform::Director::shared();
  std::unique_ptr<platform::desktop::DesktopHost> host;
  if (window || !options.screenshot.empty()) {
    host = openHost(options, window, line);
    if (!host && window && options.screenshot.empty()) {
      line.report("running headless");
      window = false;
    } else if (!host) {
      return 1;
    }
  }
  if (!host && options.frameHeight > 0) {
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
  // A window runs until it closes unless frames were asked for; headless and screenshot
  // runs run their frames as fast as they go.
  const bool realTime = host && window && options.screenshot.empty();
  const long frames = realTime && !framesGiven ? std::numeric_limits<long>::max() : options.frames;
  const double dt = director.animationInterval();
  const platform::Scene* shown = nullptr;
  long frame = 0;
  bool running = true;
  for (; frame <= frames && running && !director.hasEnded(); ++frame) {
    if (director.runningScene() != shown) {
      shown = director.runningScene();
      std::printf("frame %ld: %s\n", frame, shown ? std::string(shown->typeName()).c_str() : "-");
      std::fflush(stdout);
    }
    if (frame == frames) break;
    if (realTime) {
      running = host->runPacedFrame();
    } else if (host) {
      running = host->runFrame(dt);
    } else {
      director.step(dt);
    }
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!host->capture().savePng(options.screenshot, error)) {
      line.report("cannot write the screenshot " + platform::Log::printable(options.screenshot) +
                  ": " + error);
      return 1;
    }
  }
  const platform::Scene* last = director.runningScene();
  std::printf("after %ld frames (%.3f s): %s\n", frame, frame * dt,
              last ? std::string(last->typeName()).c_str() : "no scene");
  application.reset();
  host.reset();
  // What the game set is on disk before the exit status says so.
  platform::UserDefault& store = platform::UserDefault::shared();
  if (!store.flush()) {
    line.report("cannot write the user-default store " +
              platform::Log::printable(store.file().string()));
    return 1;
  }
  return line.flushOutput() ? 0 : 1;
}

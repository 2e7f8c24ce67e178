/*
 * Runs the application in an SDL window: open builds SDL, the window, the view and the drawing
 * objects in order, and the destructor undoes them in reverse. Each frame first drains the event
 * queue, then steps the director, whose tick draws through the installed backend, and presents
 * only if something was drawn. Two flags steer this: ended_ stops the loop and shuts out input,
 * and repaint_ asks for the current state again when a tick drew nothing. Touches that are down
 * are remembered so that going to the background can cancel them.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/KeyListener.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TextField.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/LabelTextures.h"
#include "platform/desktop/SceneDrawer.h"

namespace platform::desktop {
namespace {

constexpr double kLongestFrame = 0.25;  // seconds; a stall is not replayed as one huge tick
constexpr float kDesignHeight = 768;    // the height placeholder art is painted for at 1:1

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::open(const DesktopOptions& options, std::string& error) {
  // Hints are read as SDL starts or as the window is made, so they are set before both.
  if (!options.videoDriver.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
  }
  // Touch-screen fingers arrive as fingers; the mouse events SDL would make of them would
  // be the same touch twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The software renderer draws into the window's own pixels, not through a GPU texture.
  if (options.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on, a failing return destroys the host, and its destructor releases whatever has
  // been made so far. The error text is copied before that happens.
  std::unique_ptr<DesktopHost> host(new DesktopHost());
  if (TTF_Init() != 0) {
    error = std::string("no TrueType: ") + TTF_GetError();
    return nullptr;
  }
  // The result is not needed: a picture that cannot be decoded falls back to placeholder art.
  IMG_Init(IMG_INIT_PNG);

  int width = std::max(1, static_cast<int>(options.windowSize.width));
  int height = std::max(1, static_cast<int>(options.windowSize.height));
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // These drivers have no real screen to fit, so the requested size is kept exactly.
  const bool onScreen = driver != "offscreen" && driver != "dummy";
  SDL_Rect usable;
  if (onScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Shrunk to fit the screen, keeping the aspect.
    const double fit = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
  }
  host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!host->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  host->renderer_ = SDL_CreateRenderer(host->window_, -1,
                                       options.softwareRenderer ? SDL_RENDERER_SOFTWARE : 0);
  // Without a hardware renderer the software one is tried before giving up.
  if (!host->renderer_ && !options.softwareRenderer) {
    host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!host->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // On a high-density display the renderer can have more pixels than the window has units. The
  // window size stands in if the query fails.
  int pixelsWide = width;
  int pixelsHigh = height;
  SDL_GetRendererOutputSize(host->renderer_, &pixelsWide, &pixelsHigh);
  Director::shared().setView(std::make_unique<View>(
      options.title, Size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)}));

  // A height of 1152 pixels gives 1.5, and 600 gives 1. The value is fixed here, so a later resize
  // does not repaint placeholder art at another scale.
  const float pixelsPerPoint = std::clamp(static_cast<float>(pixelsHigh) / kDesignHeight, 1.0f, 2.0f);
  // The later objects are built on the earlier ones: art and labels on the fonts, the drawer on
  // both.
  host->fonts_ = std::make_unique<FontLibrary>(FontLibrary::defaultFontFolder(), options.artFolder);
  host->art_ = std::make_unique<ArtLibrary>(host->renderer_, *host->fonts_, options.artFolder,
                                            pixelsPerPoint);
  host->labels_ = std::make_unique<LabelTextures>(host->renderer_, *host->fonts_);
  host->drawer_ = std::make_unique<SceneDrawer>(host->renderer_, *host->art_, *host->labels_);
  // The renderer gets a plain pointer while the host keeps ownership, so the destructor has to
  // take it back.
  Renderer::shared().setBackend(host->drawer_.get());
  return host;
}

// Also runs on a host that open left half built, hence the null checks. The members are reset by
// hand because they would otherwise outlive the body, and with it the SDL renderer that their
// textures belong to.
DesktopHost::~DesktopHost() {
  // Cleared only if it is still this host's drawer, so a backend installed by someone else stays.
  if (drawer_ && Renderer::shared().backend() == drawer_.get()) {
    Renderer::shared().setBackend(nullptr);
  }
  drawer_.reset();
  labels_.reset();
  art_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

std::string DesktopHost::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

// ---- Coordinates.

Vec2 DesktopHost::windowPointOf(Vec2 design) const {
  // Goes through renderer pixels: the view gives a pixel, which is then scaled to window units.
  // With 2560 pixels across a window of 1280 units, pixel 1000 is window position 500. The view
  // must be installed.
  int windowWide = 1, windowHigh = 1, pixelsWide = 1, pixelsHigh = 1;
  SDL_GetWindowSize(window_, &windowWide, &windowHigh);
  SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
  const Vec2 pixel = Director::shared().view()->designToFrame(design);
  return {pixel.x * windowWide / pixelsWide, pixel.y * windowHigh / pixelsHigh};
}

// The same path backwards: window position 500 becomes pixel 1000 in that example, and the view
// turns it into a design point. The max avoids dividing by zero for a window without size.
Vec2 DesktopHost::designPointOf(Vec2 windowPoint) const {
  int windowWide = 1, windowHigh = 1, pixelsWide = 1, pixelsHigh = 1;
  SDL_GetWindowSize(window_, &windowWide, &windowHigh);
  SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
  return Director::shared().view()->frameToDesign(
      {windowPoint.x * pixelsWide / std::max(windowWide, 1),
       windowPoint.y * pixelsHigh / std::max(windowHigh, 1)});
}

// A size that is unknown or empty leaves the view as it was. Otherwise a repaint is requested, so
// that the new size shows even while nothing ticks.
void DesktopHost::followWindowSize() {
  int pixelsWide = 0;
  int pixelsHigh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh) != 0 || pixelsWide <= 0 ||
      pixelsHigh <= 0) {
    return;
  }
  if (View* view = Director::shared().view()) {
    view->resizeFrame({static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)});
  }
  repaint_ = true;
}

// ---- Events.

bool DesktopHost::acceptsInput() const {
  // Without an application object there is no background state, and input is accepted until the
  // end.
  const Application* app = Application::instance();
  return !ended_ && !(app && app->isInBackground());
}

// Forgetting the touches matters as much as cancelling them: a release or move that arrives later
// finds no touch and is ignored, so a cancelled touch is not ended a second time.
void DesktopHost::cancelTouches() {
  InputDispatcher& input = InputDispatcher::shared();
  if (mouseDown_) input.touchCancelled(0, {});
  for (const auto& [finger, touch] : fingers_) input.touchCancelled(touch, {});
  mouseDown_ = false;
  fingers_.clear();
}

// Minimising can also take the focus away, giving two events; the second finds the application
// already in the background and does nothing. Touches are cancelled first, while the application
// is still in the foreground.
void DesktopHost::enterBackground() {
  Application* app = Application::instance();
  if (!app || app->isInBackground()) return;
  cancelTouches();
  app->enterBackground();
}

void DesktopHost::enterForeground() {
  Application* app = Application::instance();
  if (!app || !app->isInBackground()) return;
  // Focus can arrive while the window is still minimised; the application then waits for the
  // restore event.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
  app->enterForeground();
}

// The order matters: background handler, scene teardown, then the store, so that values the scenes
// set while exiting are written too. A failed write is logged and does not stop the closing.
void DesktopHost::close() {
  // Makes a second call harmless, for instance from a caller after the window was already closed.
  if (ended_) return;
  enterBackground();
  Director& director = Director::shared();
  // The scenes exit and are released on the next tick, which a stopped loop would not run.
  director.end();
  director.startAnimation();
  // A tick of no duration carries out the end without moving game time forward.
  director.step(0);
  if (!UserDefault::shared().flush()) Log::error("desktop: the store could not be written");
  ended_ = true;
}

void DesktopHost::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: close(); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
    // SDL sends this event for resizes by the user and by the program alike.
    case SDL_WINDOWEVENT_SIZE_CHANGED: followWindowSize(); break;
    case SDL_WINDOWEVENT_EXPOSED: repaint_ = true; break;
    default: break;
  }
}

// Quit and window events are handled before the input check, because the events that bring the
// application back must get through while it is in the background.
void DesktopHost::handleEvent(const SDL_Event& event) {
  InputDispatcher& input = InputDispatcher::shared();
  switch (event.type) {
    case SDL_QUIT: close(); return;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); return;
    default: break;
  }
  if (!acceptsInput()) return;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events made from a finger are dropped here as well, since the finger events already
      // carry that touch.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
      mouseDown_ = true;
      input.touchBegan(0, designPointOf({static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      // Motion without the button held is hovering, which has no counterpart in touches.
      if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.touchMoved(0, designPointOf({static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.touchEnded(0, designPointOf({static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int windowWide = 1, windowHigh = 1;
      SDL_GetWindowSize(window_, &windowWide, &windowHigh);
      // SDL gives finger positions as fractions of the window, so 0.25 across a window of 1280 is
      // 320 units, the same scale as mouse positions.
      const Vec2 at = designPointOf({event.tfinger.x * static_cast<float>(windowWide),
                                     event.tfinger.y * static_cast<float>(windowHigh)});
      const auto known = fingers_.find(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        // A finger that goes down again without having been lifted has its old touch cancelled
        // first, so it does not own two at once.
        if (known != fingers_.end()) input.touchCancelled(known->second, at);
        // Each press gets a fresh number instead of SDL's finger id, and the map links the two
        // until release.
        const int id = nextFingerTouch_++;
        if (nextFingerTouch_ <= 0) nextFingerTouch_ = 1;
        fingers_[event.tfinger.fingerId] = id;
        input.touchBegan(id, at);
      } else if (known != fingers_.end() && event.type == SDL_FINGERMOTION) {
        input.touchMoved(known->second, at);
      } else if (known != fingers_.end()) {
        input.touchEnded(known->second, at);
        fingers_.erase(known);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (TextField* field = TextField::attached()) field->insertText(event.text.text);
      break;
    // Keys act on release, so holding one down does not repeat it.
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      TextField* field = TextField::attached();
      // Tested before the text field, so escape acts as back even while a field is attached.
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        input.keyReleased(KeyCode::Back);
      } else if (field && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        field->insertText("\n");
      } else if (field && key == SDLK_BACKSPACE) {
        field->deleteBackward();
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        input.keyReleased(KeyCode::Enter);
      } else if (key == SDLK_MENU || key == SDLK_APPLICATION) {
        input.keyReleased(KeyCode::Menu);
      }
      break;
    }
    default: break;
  }
}

// ---- Frames.

void DesktopHost::drawCurrentState(bool readPixels, Screenshot* shot) {
  Director& director = Director::shared();
  if (!director.view()) return;
  drawer_->beginFrame(*director.view());
  // The outgoing scene is rendered first, so the running scene lies over it.
  if (Scene* outgoing = director.outgoingScene()) Renderer::shared().render(*outgoing);
  if (Scene* running = director.runningScene()) Renderer::shared().render(*running);
  // With nothing drawn there is nothing to present, and a capture stays empty.
  if (!drawer_->hasDrawn()) return;
  drawer_->endFrame();
  // Read before presenting, because the contents of the back buffer are undefined afterwards.
  if (readPixels && shot) {
    int wide = 0, high = 0;
    SDL_GetRendererOutputSize(renderer_, &wide, &high);
    shot->width = wide;
    shot->height = high;
    shot->pixels.assign(static_cast<std::size_t>(wide) * high, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels.data(),
                             wide * static_cast<int>(sizeof(std::uint32_t))) != 0) {
      Log::error(std::string("desktop: cannot read the frame: ") + SDL_GetError());
      *shot = Screenshot();
    }
  }
  SDL_RenderPresent(renderer_);
}

bool DesktopHost::runFrame(double dt) {
  // Polling stops as soon as an event ends the application; events still queued are left
  // unhandled.
  for (SDL_Event event; !ended_ && SDL_PollEvent(&event);) handleEvent(event);
  if (ended_) return false;
  Director& director = Director::shared();
  // The drawer is made ready first because the scenes are drawn during the step itself.
  if (director.view()) drawer_->beginFrame(*director.view());
  director.step(dt);
  if (director.hasEnded()) {
    // The back key ended the application: what the last tick set is written.
    UserDefault::shared().flush();
    ended_ = true;
    return false;
  }
  // The tick drew a full frame, which also satisfies a pending repaint.
  if (drawer_->hasDrawn()) {
    drawer_->endFrame();
    SDL_RenderPresent(renderer_);
    repaint_ = false;
  } else if (repaint_) {
    // Stopped in the background: the window still shows the state it stopped in.
    drawCurrentState(false, nullptr);
    repaint_ = false;
  }
  return true;
}

Screenshot DesktopHost::capture() {
  Screenshot shot;
  drawCurrentState(true, &shot);
  return shot;
}

bool DesktopHost::runPacedFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const std::uint64_t start = SDL_GetPerformanceCounter();
  // The first frame has no earlier start to measure from and takes the nominal interval. Later
  // ones measure from start to start, waiting included; after a stall of 3 seconds the tick is
  // 0.25.
  const double dt = lastFrameStart_ == 0
                        ? Director::shared().animationInterval()
                        : std::min(kLongestFrame, static_cast<double>(start - lastFrameStart_) /
                                                      frequency);
  // Updated in the background too, so the first tick after a return does not cover the whole
  // absence.
  lastFrameStart_ = start;
  if (!runFrame(dt)) return false;
  const Application* app = Application::instance();
  if (app && app->isInBackground()) {
    // Nothing ticks in the background: wait for the window's events instead of spinning.
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
  }
  const double interval = Director::shared().animationInterval();
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
  // Cut to whole milliseconds: with 16.7 ms an interval and 5 ms spent, it waits 11. The next
  // measured dt takes up the difference.
  if (spent < interval) SDL_Delay(static_cast<std::uint32_t>((interval - spent) * 1000));
  return true;
}

void DesktopHost::run() {
  while (runPacedFrame()) {
  }
}

}  // namespace platform::desktop

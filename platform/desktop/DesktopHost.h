#pragma once
// The desktop host: the game in a window through SDL, as the phone's host would run it.
// It opens the window and its renderer, gives the director a view of the window's size in
// pixels and the renderer a drawing backend, and turns the window's events into the
// platform's: the left mouse button is touch 0 and each touch-screen finger a touch of its
// own (window pixels to design points through the view), escape or the back key is the
// back key, typed text goes to the attached text field, a resize moves the view's frame,
// minimising or losing focus sends the application to the background and restoring
// brings it back, and closing the window ends the application with the store written.
// Without a display, SDL's offscreen driver with the software renderer draws all the same.
// One host at a time; main thread only.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Size.h"
#include "platform/Vec2.h"
#include "platform/desktop/Screenshot.h"

namespace platform::desktop {

class ArtLibrary;
class FontLibrary;
class LabelTextures;
class SceneDrawer;

struct DesktopOptions {
  std::string title;
  Size windowSize{1280, 768};
  // SDL's video driver ("offscreen" needs no display); empty: SDL's choice.
  std::string videoDriver;
  bool softwareRenderer = false;
  // Real art files; empty: placeholder art only.
  std::filesystem::path artFolder;
};

class DesktopHost {
 public:
  // Starts SDL, opens the window, and installs the view and the drawing. Null, with the
  // reason in error, when there is no display or SDL fails.
  static std::unique_ptr<DesktopHost> open(const DesktopOptions& options, std::string& error);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // One frame: the window's pending events, one director tick of dt seconds drawn into
  // the window, and the frame shown. False once the application has ended.
  bool runFrame(double dt);
  // One frame in real time: its tick lasts as long as the previous frame took (a stall is
  // cut short), then the host waits out the rest of the director's animation interval, or
  // for the window's events while the application is in the background. False once the
  // application has ended.
  bool runPacedFrame();
  // Paced frames until the end.
  void run();
  // Ends the application as closing the window does: the background handler, the end of
  // the scenes, the store written.
  void close();
  bool hasEnded() const { return ended_; }

  // The current state drawn afresh and shown, without a tick.
  void drawFrame() { drawCurrentState(false, nullptr); }
  // The same, read back as the window shows it.
  Screenshot capture();

  SDL_Window* window() const { return window_; }
  std::uint32_t windowId() const { return SDL_GetWindowID(window_); }
  // Window coordinates (as mouse events carry them) of a design point, and back.
  Vec2 windowPointOf(Vec2 design) const;
  Vec2 designPointOf(Vec2 windowPoint) const;
  std::string rendererName() const;

 private:
  DesktopHost() = default;
  void handleEvent(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void enterBackground();
  void enterForeground();
  void cancelTouches();
  void followWindowSize();
  void drawCurrentState(bool readPixels, Screenshot* shot);
  bool acceptsInput() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<ArtLibrary> art_;
  std::unique_ptr<LabelTextures> labels_;
  std::unique_ptr<SceneDrawer> drawer_;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;  // finger to touch id
  int nextFingerTouch_ = 1;              // touch 0 is the mouse
  bool ended_ = false;
  bool repaint_ = false;
  std::uint64_t lastFrameStart_ = 0;  // performance counter, 0 before the first paced frame
};

}  // namespace platform::desktop

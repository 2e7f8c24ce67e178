#pragma once
// The application base class that the game derives from. The host drives it: launch()
// once the engine is ready, then enterBackground() and enterForeground() any number of
// times. One instance at a time, registered while it lives; main thread only.

namespace platform {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current application, or null.
  static Application* instance();

  // Before the drawing surface is made: ask for its attributes here.
  virtual void initContextAttributes() {}
  // Start-up; false stops the launch.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Host side. launch() asks for the context attributes, then starts the application.
  bool launch();
  // Runs the background hook, then writes the store's unsaved sets and waits until they
  // are on disk: a process in the background may be killed at any moment.
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return inBackground_; }

 private:
  bool inBackground_ = false;
};

}  // namespace platform

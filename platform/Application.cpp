/*
 * Makes the most recently constructed Application reachable through instance() and wraps the
 * application's own launch and background hooks in the platform's steps.
 */
#include "platform/Application.h"

#include "platform/UserDefault.h"

namespace platform {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }

Application::~Application() {
  // A newer instance may have taken over; its registration is kept.
  if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

bool Application::launch() {
  initContextAttributes();
  return applicationDidFinishLaunching();
}

void Application::enterBackground() {
  inBackground_ = true;
  applicationDidEnterBackground();
  // Comes after the hook, so that values the hook stores are flushed too.
  UserDefault::shared().flush();
}

void Application::enterForeground() {
  inBackground_ = false;
  applicationWillEnterForeground();
}

}  // namespace platform

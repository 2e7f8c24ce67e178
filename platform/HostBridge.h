#pragma once
// The bridge to the host activity. Outwards, game code looks up a static method of the
// host's activity class by name and signature and calls it; inwards, the host fires the
// native callbacks that the game registered. On this machine the host is a desktop stand-in
// that keeps a registry of the methods it offers and records every call. Thread-safe:
// calls come from the main thread, native callbacks may be fired from any thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A method found by findStaticMethod. It holds a reference to the host class until
// releaseClass is called with it.
struct HostMethod {
  std::string className;
  std::string name;
  std::string signature;  // "()V" or "(I)V"
};

struct HostCall {
  std::string name;
  std::string signature;
  std::optional<int> argument;
};

class HostBridge {
 public:
  static constexpr std::string_view kActivityClass = "HostActivity";

  HostBridge();  // offers the default methods

  // Empty when the host has no such class, name or signature.
  std::optional<HostMethod> findStaticMethod(std::string_view className, std::string_view name,
                                             std::string_view signature);
  void callStaticVoid(const HostMethod& method);
  void callStaticVoid(const HostMethod& method, int argument);
  void releaseClass(const HostMethod& method);

  // Desktop host side: the methods it offers. offerDefaultMethods resets the registry to
  // every method of the activity: nine "()V" and the two leaderboard requests "(I)V".
  void offerMethod(std::string name, std::string signature);
  void withdrawMethod(std::string_view name);
  void offerDefaultMethods();
  bool offers(std::string_view name, std::string_view signature) const;

  std::vector<HostCall> calls() const;
  std::size_t callCount(std::string_view name) const;
  void clearCalls();
  // Class references handed out by findStaticMethod and not yet released.
  int heldClassReferences() const;

  // Native callbacks: the game registers them by name, the host fires them on its own
  // thread. Firing an unregistered name does nothing and returns false.
  void registerNativeCallback(std::string name, std::function<void()> callback);
  bool fireNativeCallback(std::string_view name);

  static HostBridge& shared();

 private:
  struct Offered {
    std::string name;
    std::string signature;
  };
  struct Native {
    std::string name;
    std::function<void()> callback;
  };

  void record(const HostMethod& method, std::optional<int> argument);

  mutable std::mutex mutex_;
  std::vector<Offered> offered_;
  std::vector<HostCall> calls_;
  std::vector<Native> natives_;
  int heldReferences_ = 0;
};

}  // namespace platform

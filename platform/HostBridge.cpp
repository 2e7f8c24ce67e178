/*
 * Plays the host's side of the bridge in memory. A lookup searches the registry of offered methods
 * and returns a handle; calls made with that handle go into a log that can be read back, and
 * releasing it lowers the count of held references. In the other direction, callbacks are stored
 * by name and run on the thread that fires them. One mutex guards the registry, the log, the
 * callbacks and the count.
 */
#include "platform/HostBridge.h"

#include <algorithm>
#include <utility>

namespace platform {

HostBridge::HostBridge() { offerDefaultMethods(); }

std::optional<HostMethod> HostBridge::findStaticMethod(std::string_view className,
                                                       std::string_view name,
                                                       std::string_view signature) {
  std::lock_guard lock(mutex_);
  if (className != kActivityClass) return std::nullopt;
  const bool found = std::any_of(offered_.begin(), offered_.end(), [&](const Offered& m) {
    return m.name == name && m.signature == signature;
  });
  if (!found) return std::nullopt;
  // Counted only on success, so each method found needs one releaseClass, and a failed lookup
  // needs none.
  ++heldReferences_;
  return HostMethod{std::string(className), std::string(name), std::string(signature)};
}

// Logs the call from the handle alone and does not consult the registry, so a method found before
// it was withdrawn is still recorded.
void HostBridge::record(const HostMethod& method, std::optional<int> argument) {
  std::lock_guard lock(mutex_);
  calls_.push_back({method.name, method.signature, argument});
}

void HostBridge::callStaticVoid(const HostMethod& method) { record(method, std::nullopt); }

void HostBridge::callStaticVoid(const HostMethod& method, int argument) {
  record(method, argument);
}

void HostBridge::releaseClass(const HostMethod&) {
  std::lock_guard lock(mutex_);
  // A release without a matching lookup leaves the count at 0.
  if (heldReferences_ > 0) --heldReferences_;
}

void HostBridge::offerMethod(std::string name, std::string signature) {
  std::lock_guard lock(mutex_);
  for (const Offered& m : offered_) {
    // The same pair is kept once, while one name may be offered with several signatures.
    if (m.name == name && m.signature == signature) return;
  }
  offered_.push_back({std::move(name), std::move(signature)});
}

void HostBridge::withdrawMethod(std::string_view name) {
  std::lock_guard lock(mutex_);
  // Removes the name under all its signatures.
  std::erase_if(offered_, [&](const Offered& m) { return m.name == name; });
}

void HostBridge::offerDefaultMethods() {
  {
    // The lock ends with this block: offerMethod takes the same mutex, which is not recursive, so
    // holding it further would deadlock.
    std::lock_guard lock(mutex_);
    offered_.clear();
  }
  static constexpr std::string_view kNoArgument[] = {
      "ShowBannerAds",       "HideBannerAds",       "LoadInterstitialAds",
      "ShowInterstitialAds", "ShareAppOnFacebook",  "OpenStoreReviewTask",
      "OpenDeveloperApps",   "LoadRewardedVideoAd", "ShowRewardedVideoAd"};
  static constexpr std::string_view kIntArgument[] = {"ShowMedalLeaderBoard",
                                                      "ShowChipLeaderBoard"};
  for (std::string_view name : kNoArgument) offerMethod(std::string(name), "()V");
  for (std::string_view name : kIntArgument) offerMethod(std::string(name), "(I)V");
}

bool HostBridge::offers(std::string_view name, std::string_view signature) const {
  std::lock_guard lock(mutex_);
  return std::any_of(offered_.begin(), offered_.end(),
                     [&](const Offered& m) { return m.name == name && m.signature == signature; });
}

// Returns a copy, so the caller can read it while other threads go on recording.
std::vector<HostCall> HostBridge::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t HostBridge::callCount(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                [&](const HostCall& c) { return c.name == name; }));
}

// Empties the log only; held references and offered methods stay.
void HostBridge::clearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

int HostBridge::heldClassReferences() const {
  std::lock_guard lock(mutex_);
  return heldReferences_;
}

void HostBridge::registerNativeCallback(std::string name, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  for (Native& n : natives_) {
    // Registering a name again replaces its callback, so a name has at most one entry.
    if (n.name == name) {
      n.callback = std::move(callback);
      return;
    }
  }
  natives_.push_back({std::move(name), std::move(callback)});
}

bool HostBridge::fireNativeCallback(std::string_view name) {
  // A copy stays valid if another thread replaces the registered callback while this one runs. It
  // stays empty for an unknown name or an empty function, and both return false.
  std::function<void()> callback;
  {
    std::lock_guard lock(mutex_);
    for (const Native& n : natives_) {
      if (n.name == name) callback = n.callback;
    }
  }
  // Run outside the lock: the callback may call back into the bridge.
  if (!callback) return false;
  callback();
  return true;
}

HostBridge& HostBridge::shared() {
  static HostBridge instance;
  return instance;
}

}  // namespace platform

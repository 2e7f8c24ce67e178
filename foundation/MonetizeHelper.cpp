/*
 * Carries requests from the game to the host activity and brings the host's ad and share results
 * back into GameSettings. Outgoing calls all pass through callHost, which looks the method up by
 * name and signature on each call. Incoming results arrive at the exported Java_ functions, which
 * hand a small function to the main thread, and that function does the actual writing.
 */
#include "foundation/MonetizeHelper.h"

#include <optional>
#include <string_view>

#include "foundation/GameSettings.h"
#include "platform/HostBridge.h"
#include "platform/MainThread.h"

namespace {

void callHost(std::string_view name, std::optional<int> argument = std::nullopt) {
  platform::HostBridge& bridge = platform::HostBridge::shared();
  // The signature must match the Java method exactly: one int and no result, or neither. The test
  // is whether an argument was given, not its value, so ShowChipLeaderBoard(0) still looks for
  // "(I)V".
  const auto method = bridge.findStaticMethod(platform::HostBridge::kActivityClass, name,
                                              argument ? "(I)V" : "()V");
  if (!method) return;
  if (argument) {
    bridge.callStaticVoid(*method, *argument);
  } else {
    bridge.callStaticVoid(*method);
  }
  // A method that was found holds a class reference until this call, so a new exit added above has
  // to release it as well.
  bridge.releaseClass(*method);
}

void rewardedVideoLoaded() {
  GameSettings::IsRewardedVideoAdLoaded = true;
  GameSettings::RewardedAdsDelayTime = 0.0f;
}

void rewardedVideoWatched() {
  GameSettings::RewardedChip = 100000;
  GameSettings::RewardedAdsDelayTime = 240.0f;
}

void shareDone() {
  constexpr int kShareRewards[] = {1000000, 500000, 100000};
  // The index counts the rewards already granted: 0 pays 1000000 and becomes 1, and 2 pays 100000
  // and becomes 3. From 3 on, the pending reward and the index stay as they are, but the save
  // still runs.
  const int step = GameSettings::ShareIndex;
  if (step >= 0 && step < static_cast<int>(std::size(kShareRewards))) {
    GameSettings::ShareRewardedChip = kShareRewards[step];
    GameSettings::ShareIndex = step + 1;
  }
  GameSettings::SaveGame();
}

// The desktop host fires native callbacks by name; registering them at load mirrors the
// platform binding native methods when the library is loaded.
[[maybe_unused]] const bool kCallbacksRegistered = [] {
  platform::HostBridge& bridge = platform::HostBridge::shared();
  // Going through the exported functions gives desktop callbacks the same hop to the main thread.
  bridge.registerNativeCallback("rewardedVideoAdLoadCPP",
                                [] { Java_HostActivity_rewardedVideoAdLoadCPP(nullptr, nullptr); });
  bridge.registerNativeCallback("rewardedChipCPP",
                                [] { Java_HostActivity_rewardedChipCPP(nullptr, nullptr); });
  bridge.registerNativeCallback("shareRewardedChipCPP",
                                [] { Java_HostActivity_shareRewardedChipCPP(nullptr, nullptr); });
  return true;
}();

}  // namespace

MonetizeHelper* MonetizeHelper::_instance = new MonetizeHelper();

MonetizeHelper* MonetizeHelper::sharedMonetizeHelper() { return _instance; }

void MonetizeHelper::ShowBannerAds() { callHost("ShowBannerAds"); }
void MonetizeHelper::HideBannerAds() { callHost("HideBannerAds"); }
void MonetizeHelper::LoadInterstitialAds() { callHost("LoadInterstitialAds"); }
void MonetizeHelper::ShowInterstitialAds() { callHost("ShowInterstitialAds"); }
void MonetizeHelper::ShareAppOnFacebook() { callHost("ShareAppOnFacebook"); }
void MonetizeHelper::ShowMedalLeaderBoard(int value) { callHost("ShowMedalLeaderBoard", value); }
void MonetizeHelper::ShowChipLeaderBoard(int value) { callHost("ShowChipLeaderBoard", value); }
void MonetizeHelper::OpenStoreReviewTask() { callHost("OpenStoreReviewTask"); }
void MonetizeHelper::OpenDeveloperApps() { callHost("OpenDeveloperApps"); }
void MonetizeHelper::LoadRewardedVideoAd() { callHost("LoadRewardedVideoAd"); }
void MonetizeHelper::ShowRewardedVideoAd() { callHost("ShowRewardedVideoAd"); }
void MonetizeHelper::ShowAndroidToast(int) {}

extern "C" {

// JNI finds a native method by its unmangled name, built from Java_, the class and the method, so
// renaming any of these breaks the binding.
void Java_HostActivity_rewardedVideoAdLoadCPP(void*, void*) {
  platform::MainThread::post(rewardedVideoLoaded);
}

void Java_HostActivity_rewardedChipCPP(void*, void*) {
  platform::MainThread::post(rewardedVideoWatched);
}

void Java_HostActivity_shareRewardedChipCPP(void*, void*) { platform::MainThread::post(shareDone); }
}

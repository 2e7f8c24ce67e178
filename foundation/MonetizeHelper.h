#pragma once
// The bridge to the host activity. Outwards, one method per static method of HostActivity,
// called through the platform's host bridge; a method the host lacks is skipped silently.
// One instance, created when the library loads and never destroyed; its methods run on the
// main thread. Inwards, the three native callbacks below.

class MonetizeHelper {
 public:
  static MonetizeHelper* sharedMonetizeHelper();

  void ShowBannerAds();
  void HideBannerAds();
  void LoadInterstitialAds();
  void ShowInterstitialAds();
  void ShareAppOnFacebook();
  void ShowMedalLeaderBoard(int value);
  void ShowChipLeaderBoard(int value);
  void OpenStoreReviewTask();
  void OpenDeveloperApps();
  void LoadRewardedVideoAd();
  void ShowRewardedVideoAd();
  // Does nothing: the host shows no toast.
  void ShowAndroidToast(int language);

 private:
  static MonetizeHelper* _instance;
};

// Native callbacks of HostActivity (default package), fired on a thread of the host. Each
// only posts its writes of GameSettings to the main thread, where they run during the next
// tick in the order the callbacks came; while the frame loop is stopped they wait. The two
// arguments are the host's environment and calling class, and are not used.
extern "C" {
// A rewarded video is ready: IsRewardedVideoAdLoaded, and the offer delay ends.
void Java_HostActivity_rewardedVideoAdLoadCPP(void* env, void* caller);
// A video was watched: a pending reward of 100000 (set, not added), the offer waits 240 s.
void Java_HostActivity_rewardedChipCPP(void* env, void* caller);
// A share was made: the next step of the share ladder (1000000, 500000, 100000, then
// nothing), then the settings are saved.
void Java_HostActivity_shareRewardedChipCPP(void* env, void* caller);
}

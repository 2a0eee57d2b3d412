/*
 * Stands between the platform's ad backend and the scenes: a request is pinned to the AdsManager
 * attached at that moment, and the backend's callbacks go to that one alone. A start pauses the
 * requesting scene; a cancel or a reward resumes it through EndOfVideo, which also forgets the
 * request. Until InitializeAds has run with a backend, the inert one answers.
 */
#include "ads/AdProvider.hpp"

#include "ads/AdsManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Audio.hpp"
#include "platform/Services.hpp"

namespace Ads {

void AdProvider::InitializeAds(platform::AdProvider* backend) {
    if (isAdsInitialized) return;
    _backend = backend;
    isAdsInitialized = true;
}

void AdProvider::ShowRewardedVideo() {
    _requester = _manager;
    _requested = true;
    Backend().ShowRewardedVideo(*this);
}

void AdProvider::Detach(AdsManager& manager) {
    // Each pointer is cleared only if it is this manager's, so a scene that closes after the next
    // has attached leaves the new one in place.
    if (_manager == &manager) _manager = nullptr;
    if (_requester == &manager) {
        _requester = nullptr;
        _scenePaused = false;  // that scene's clock went with it
    }
}

void AdProvider::PauseScene(engine::Scene& scene) {
    platform::Audio* audio = scene.Services().audio;
    auto* sound = scene.Get<SoundManager>();
    _musicPaused = audio && sound && audio->IsPlaying(sound->MusicSource());
    if (_musicPaused) audio->Stop(sound->MusicSource());
    // A speed of 2 is kept and comes back as 2; a scene already at 0 resumes at 1.
    _timeScaleBeforeVideo = scene.GetTime().timeScale > 0 ? scene.GetTime().timeScale : 1;
    scene.GetTime().timeScale = 0;
}

void AdProvider::UnPauseScene(engine::Scene& scene) {
    platform::Audio* audio = scene.Services().audio;
    auto* sound = scene.Get<SoundManager>();
    if (_musicPaused && audio && sound) audio->Play(sound->MusicSource());
    _musicPaused = false;
    scene.GetTime().timeScale = _timeScaleBeforeVideo;
    _timeScaleBeforeVideo = 1;
}

void AdProvider::OnRewardedVideoStarted() {
    AdsManager* target = Target();
    if (!target) return;
    // Pausing twice would find the music stopped and the time at 0, and so lose what has to be
    // restored.
    if (!_scenePaused) PauseScene(target->GetScene());
    _scenePaused = true;
    target->OnRewardedVideoStarted();
}

void AdProvider::OnRewardedVideoClicked() {
    if (AdsManager* target = Target()) target->OnRewardedVideoClicked();
}

void AdProvider::OnRewardedVideoWatched() {
    if (AdsManager* target = Target()) target->OnRewardedVideoWatched();
}

void AdProvider::OnRewardedVideoCanceled() {
    if (AdsManager* target = Target()) target->OnRewardedVideoCanceled();
    EndOfVideo();
}

// The reward goes to the scene that asked; one whose scene has gone is dropped and logged by
// the scene running now.
void AdProvider::OnRewardedVideoReward() {
    // Taken before EndOfVideo clears the requester; the scene then runs again before the reward is
    // given.
    AdsManager* target = Target();
    EndOfVideo();
    if (target)
        target->GiveReward();
    else if (_manager)
        _manager->GetScene().GetLog().Warning("a rewarded video ended after the scene that asked for it closed; "
                                              "nothing granted");
}

void AdProvider::EndOfVideo() {
    if (_scenePaused && _requester) UnPauseScene(_requester->GetScene());
    _scenePaused = false;
    _requested = false;
    _requester = nullptr;
}

}  // namespace Ads

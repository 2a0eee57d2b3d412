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

void AdProvider::ShowRewardedVideo() { Backend().ShowRewardedVideo(*this); }

void AdProvider::Detach(AdsManager& manager) {
    if (_manager == &manager) _manager = nullptr;
}

void AdProvider::PauseScene(engine::Scene& scene) {
    platform::Audio* audio = scene.Services().audio;
    auto* sound = scene.Get<SoundManager>();
    _musicPaused = audio && sound && audio->IsPlaying(sound->MusicSource());
    if (_musicPaused) audio->Stop(sound->MusicSource());
    scene.GetTime().timeScale = 0;
}

void AdProvider::UnPauseScene(engine::Scene& scene) {
    platform::Audio* audio = scene.Services().audio;
    auto* sound = scene.Get<SoundManager>();
    if (_musicPaused && audio && sound) audio->Play(sound->MusicSource());
    _musicPaused = false;
    scene.GetTime().timeScale = 1;
}

void AdProvider::OnRewardedVideoStarted() {
    if (!_manager) return;
    PauseScene(_manager->GetScene());
    _scenePaused = true;
    _manager->OnRewardedVideoStarted();
}

void AdProvider::OnRewardedVideoClicked() {
    if (_manager) _manager->OnRewardedVideoClicked();
}

void AdProvider::OnRewardedVideoWatched() {
    if (_manager) _manager->OnRewardedVideoWatched();
}

void AdProvider::OnRewardedVideoCanceled() {
    if (_manager) _manager->OnRewardedVideoCanceled();
    EndOfVideo();
}

void AdProvider::OnRewardedVideoReward() {
    EndOfVideo();
    if (_manager) _manager->GiveReward();
}

void AdProvider::EndOfVideo() {
    if (_scenePaused && _manager) UnPauseScene(_manager->GetScene());
    _scenePaused = false;
}

}  // namespace Ads

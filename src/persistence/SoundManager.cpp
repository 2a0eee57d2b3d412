/*
 * Turns Sounds values into clip names and plays them through the host's audio backend. Awake
 * creates the two sources whose ids the playing methods share, and OnDestroy gives them back. The
 * backend is fetched anew for each use, and without one the sources are left alone.
 */
#include "persistence/SoundManager.hpp"

#include "engine/Scene.hpp"
#include "platform/Services.hpp"

std::array<std::string, SoundManager::kValueCount> SoundManager::DefaultClips() {
    // Slots that no entry of sounds::kAll fills stay empty, which PlaySound takes as silence.
    std::array<std::string, kValueCount> names;
    for (const sounds::Entry& entry : sounds::kAll)
        names[static_cast<std::size_t>(entry.value)] = std::string(entry.name);
    return names;
}

platform::Audio* SoundManager::GetAudio() const { return GetScene().Services().audio; }

void SoundManager::Awake() {
    platform::Audio* audio = GetAudio();
    if (!audio) return;
    _effects = audio->CreateSource(kEffectsSourceName);
    audio->SetVolume(_effects, effectsVolume);
    _music = audio->CreateSource(kMusicSourceName);
    audio->SetClip(_music, MusicClip);
    audio->SetLoop(_music, true);
    audio->SetVolume(_music, musicVolume);
}

void SoundManager::Update() {
    if (_musicStarted) return;
    // Set before the backend is asked for, so the start is tried once and later updates never
    // restart the music.
    _musicStarted = true;
    if (platform::Audio* audio = GetAudio()) audio->Play(_music);
}

void SoundManager::OnDestroy() {
    platform::Audio* audio = GetAudio();
    if (!audio) return;
    audio->DestroySource(_effects);
    audio->DestroySource(_music);
    _effects = {};
    _music = {};
}

void SoundManager::PlaySound(Sounds sound) {
    const int value = static_cast<int>(sound);
    // The range test has to come before the value indexes clips. CoinProduce is refused whatever
    // clip its slot holds.
    if (value < 0 || value >= kValueCount || sound == Sounds::CoinProduce) return;
    const std::string& clip = clips[static_cast<std::size_t>(value)];
    platform::Audio* audio = GetAudio();
    if (clip.empty() || !audio) return;
    audio->PlayOneShot(_effects, clip);
}

void SoundManager::PlaySound(std::string_view name) {
    if (auto sound = sounds::Parse(name)) {
        PlaySound(*sound);
        return;
    }
    GetScene().GetLog().Warning("SoundManager: no sound named \"" + std::string(name) + "\"");
}

void SoundManager::StartPlayMintLoading() {
    platform::Audio* audio = GetAudio();
    if (!audio) return;
    // One-shots pass their clip by name, so replacing the source's own clip here does not change
    // them.
    audio->SetClip(_effects, MintLoading);
    audio->SetLoop(_effects, true);
    audio->Play(_effects);
}

void SoundManager::StopPlayMintLoading() {
    platform::Audio* audio = GetAudio();
    if (!audio) return;
    audio->Stop(_effects);
    audio->SetLoop(_effects, false);
}

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/Sounds.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "platform/Audio.hpp"

// Plays every sound effect of the game by its Sounds value, so that features never handle clips.
// One effects source carries the one-shots and the mint-loading loop; a second source loops the
// music. A host without audio leaves the game silent.
class SoundManager : public engine::SingletonBehaviour<SoundManager> {
public:
    static constexpr int kValueCount = 29;  // 0..28, 21 reserved
    static constexpr std::string_view kEffectsSourceName = "Effects";
    static constexpr std::string_view kMusicSourceName = "Music";

    // The clip of each value, named like the value ("MinionMerge"); empty for 21. A scene may
    // point a value at another clip.
    std::array<std::string, kValueCount> clips = DefaultClips();
    std::string MintLoading = "MintLoading";
    std::string MusicClip = "Music";

    // Volumes the sources start with (scene values; the settings may mute them at start).
    float effectsVolume = 1.0f;
    float musicVolume = 0.5f;

    void Awake() override;      // creates the sources, so the settings find them at start
    // The music loop starts in the first update, once every component has started: the
    // settings mute it at their start, so a muted player never hears a frame of it.
    void Update() override;
    void OnDestroy() override;  // frees the sources: the audio backend outlives the scene

    // Once, over whatever is playing, at the effects source's volume. CoinProduce, 21 and values
    // outside 0..28 play nothing.
    void PlaySound(Sounds sound);
    // By name ignoring case ("minionmerge"), as buttons set up in the scene name their sound;
    // an unknown name is logged and plays nothing.
    void PlaySound(std::string_view name);

    // The loop while a token is minted, on the effects source (one-shots still play over it).
    void StartPlayMintLoading();
    void StopPlayMintLoading();

    platform::AudioSourceId EffectsSource() const { return _effects; }
    platform::AudioSourceId MusicSource() const { return _music; }
    platform::Audio* GetAudio() const;

private:
    static std::array<std::string, kValueCount> DefaultClips();

    platform::AudioSourceId _effects;
    platform::AudioSourceId _music;
    bool _musicStarted = false;
};

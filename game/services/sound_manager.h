#pragma once
// Music and effects on the three audio sources of the first scene. Clips come from the application package
// (the sounds that exist before any download) or from content bundles, are loaded once and kept by name.
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "game/frame/enum_value.h"
#include "game/frame/singleton_game_object.h"
#include "game/services/sound_names.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public SingletonGameObject<SoundManager> {
    ENGINE_COMPONENT(SoundManager, SingletonGameObject<SoundManager>)
public:
    void SetAudioSourceForBGMTag(EnumValue tag);
    void SetAudioSourceForEffectTag(EnumValue tag);
    void SetAudioSourceForStoryEffectTag(EnumValue tag);
    void SetBGMRootPath(std::string path) { m_BGMRootPath = std::move(path); }
    void SetEffectRootPath(std::string path) { m_EffectRootPath = std::move(path); }

    void SetBGMVolume(float vol);
    void SetEffectVolume(float vol);
    void SetStoryEffectVolume(float vol);
    float GetBGMVolume() const { return m_BGMVolume; }

    // Music from a bundle (".ogg" under the music folder) or from the package.
    void PlayBGM(EnumValue bundleName, const std::string& key);
    void PlayBGM(const std::string& bundleName, const std::string& key);
    void PlayBGM(kBGM key);
    void PlayBGM(const std::string& key);
    // Plays the held clip again (after PauseBGM: from where it paused).
    void PlayBGM();
    void CheckPlayBGM(kBGM key);
    void CheckPlayBGM(EnumValue bundleName, const std::string& name);
    void StopBGM();
    void PauseBGM();

    // Interface effects, overlapping: from a bundle (".wav" under the effect folder) or from the package.
    void PlayEffect(EnumValue bundleName, const std::string& key, float volume = 1.0f);
    void PlayEffect(EnumValue bundleName, kSFX key, float volume = 1.0f);
    void PlayEffect(kSFX key, float volume = 1.0f);
    void PlayEffect(const std::string& key, float volume = 1.0f);
    void StopEffect();

    // Story effects, one at a time: from a bundle (effect folder + key, any extension) or from the package
    // at the path `key` itself.
    void PlayStoryEffect(EnumValue bundleName, const std::string& key, float volume = 1.0f);
    void PlayStoryEffect(const std::string& key, float volume = 1.0f);
    void StopStoryEffect();

    engine::AudioSource* GetAudioSourceForBGM() const { return m_AudioSourceForBGM.get(); }
    engine::AudioSource* GetAudioSourceForEffect() const { return m_AudioSourceForEffect.get(); }
    engine::AudioSource* GetAudioSourceForStoryEffect() const { return m_AudioSourceForStoryEffect.get(); }

    void DisposeObject() override;

private:
    using ClipCache = std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>;
    using Loader = std::shared_ptr<engine::AudioClip> (*)(const std::string& bundle, const std::string& path);

    // The cached clip, else the loaded one; a failed load is remembered as no clip.
    std::shared_ptr<engine::AudioClip> GetClip(ClipCache& cache, const std::string& key,
                                               const std::string& bundle, const std::string& path,
                                               Loader loader);
    void PlayBGMClip(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayEffectClip(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlayStoryEffectClip(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    bool IsBGMPlaying(const std::string& name) const;

    ClipCache m_DicOfBGM;
    ClipCache m_DicOfEffect;
    engine::Weak<engine::AudioSource> m_AudioSourceForBGM;
    engine::Weak<engine::AudioSource> m_AudioSourceForEffect;
    engine::Weak<engine::AudioSource> m_AudioSourceForStoryEffect;
    std::string m_BGMRootPath = "Sounds/BGM/";
    std::string m_EffectRootPath = "Sounds/SFX/";
    float m_BGMVolume = 1.0f;
};

/*
 * Every play call runs the same path: a public overload turns its key into a path under a root
 * folder, GetClip finds or loads the clip, and a private Play...Clip method puts it on an audio
 * source. Bundle and package sounds differ only in the loader function passed to GetClip. Music
 * has its own cache, while interface and story effects share one. The sources are weak references
 * found by tag, so the tag setters have to run before a sound can be heard; without a source the
 * calls do nothing.
 */
#include "game/services/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "game/frame/util_manager.h"
#include "game/tables/resource_manager.h"

namespace {

// Without an extension in the key, a package sound can be stored in either format.
const std::vector<std::string> kPACKAGE_AUDIO_EXTENSIONS = {".ogg", ".wav"};

// Wraps a plain bundle name in the EnumValue that LoadBundle takes as its bundle argument.
EnumValue BundleNamed(const std::string& name) {
    EnumValue value;
    value.m_Name = name;
    return value;
}

// The bundle parameter is unused and is there only to fit the Loader signature, so that GetClip
// can call package and bundle loaders alike. A path that resolves to no file gives nullptr, which
// GetClip logs.
std::shared_ptr<engine::AudioClip> LoadPackageClip(const std::string&, const std::string& path) {
    auto file = engine::Resources::resolve(path, kPACKAGE_AUDIO_EXTENSIONS);
    if (!file)
        return nullptr;
    return engine::AudioClip::fromFile(file->string());
}

std::shared_ptr<engine::AudioClip> LoadBundleMusic(const std::string& bundle, const std::string& path) {
    return ResourceManager::Instance()->LoadBundle<engine::AudioClip>(BundleNamed(bundle), path, ".ogg");
}

std::shared_ptr<engine::AudioClip> LoadBundleEffect(const std::string& bundle, const std::string& path) {
    return ResourceManager::Instance()->LoadBundle<engine::AudioClip>(BundleNamed(bundle), path, ".wav");
}

// Story effects are named without an extension; the bundle finds the one entry with that name.
std::shared_ptr<engine::AudioClip> LoadBundleStoryEffect(const std::string& bundle, const std::string& path) {
    return ResourceManager::Instance()->LoadBundle<engine::AudioClip>(BundleNamed(bundle), path, "");
}

// Returns nullptr after the warning, and the setter then stores that in place of an earlier
// source. The matching play and stop calls turn into no-ops until a tag is found.
engine::AudioSource* SourceByTag(EnumValue tag) {
    auto* source = UtilManager::Instance()->FindObject<engine::AudioSource>(tag);
    if (!source)
        engine::logWarning("No audio source tagged " + std::string(tag.m_Name));
    return source;
}

}  // namespace

void SoundManager::SetAudioSourceForBGMTag(EnumValue tag) {
    m_AudioSourceForBGM = SourceByTag(tag);
}
void SoundManager::SetAudioSourceForEffectTag(EnumValue tag) {
    m_AudioSourceForEffect = SourceByTag(tag);
}
void SoundManager::SetAudioSourceForStoryEffectTag(EnumValue tag) {
    m_AudioSourceForStoryEffect = SourceByTag(tag);
}

void SoundManager::SetBGMVolume(float vol) {
    // Stored even when there is no source, so GetBGMVolume reports the chosen value. The two
    // effect volumes live only on their sources.
    m_BGMVolume = vol;
    if (auto* source = GetAudioSourceForBGM())
        source->setVolume(vol);
}

void SoundManager::SetEffectVolume(float vol) {
    if (auto* source = GetAudioSourceForEffect())
        source->setVolume(vol);
}

void SoundManager::SetStoryEffectVolume(float vol) {
    if (auto* source = GetAudioSourceForStoryEffect())
        source->setVolume(vol);
}

std::shared_ptr<engine::AudioClip> SoundManager::GetClip(ClipCache& cache, const std::string& key,
                                                         const std::string& bundle, const std::string& path,
                                                         Loader loader) {
    // The key alone is looked up. Once it is held, the bundle, path and loader arguments no longer
    // matter.
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    auto clip = loader(bundle, path);
    if (!clip)
        engine::logWarning("Not exist sound : " + path);
    // A null clip is stored as well, so a missing sound is searched for and logged once per cache
    // rather than at every play, until DisposeObject empties the caches.
    cache.emplace(key, clip);
    return clip;
}

bool SoundManager::IsBGMPlaying(const std::string& name) const {
    auto* source = GetAudioSourceForBGM();
    // Compares the name of the clip on the source with the requested key, so the check relies on
    // clips being named after their keys. A source that holds the right clip but is not playing
    // counts as false.
    return source && source->isPlaying() && source->clip() && source->clip()->name() == name;
}

void SoundManager::PlayBGMClip(const std::shared_ptr<engine::AudioClip>& clip) {
    auto* source = GetAudioSourceForBGM();
    // Leaves before touching the source, so a track that failed to load does not interrupt the
    // music already playing.
    if (!clip || !source)
        return;
    // The old track is stopped before its clip is replaced, and the new one starts as a loop.
    if (source->clip())
        source->stop();
    source->setClip(clip);
    source->setLoop(true);
    source->play();
}

void SoundManager::PlayBGM(EnumValue bundleName, const std::string& key) {
    PlayBGM(std::string(bundleName.m_Name), key);
}

void SoundManager::PlayBGM(const std::string& bundleName, const std::string& key) {
    if (key.empty())
        return;
    // With the default root, the key "Theme" gives the path "Sounds/BGM/Theme"; the loader
    // supplies the extension.
    PlayBGMClip(GetClip(m_DicOfBGM, key, bundleName, m_BGMRootPath + key, &LoadBundleMusic));
}

void SoundManager::PlayBGM(kBGM key) {
    // A number cast to kBGM without a matching enumerator has no name to build a key from, so it
    // is ignored.
    if (!engine::enumIsDefined(key))
        return;
    PlayBGM(std::string(engine::enumName(key)));
}

void SoundManager::PlayBGM(const std::string& key) {
    if (key.empty())
        return;
    PlayBGMClip(GetClip(m_DicOfBGM, key, {}, m_BGMRootPath + key, &LoadPackageClip));
}

void SoundManager::PlayBGM() {
    auto* source = GetAudioSourceForBGM();
    // Does nothing after StopBGM has dropped the clip.
    if (source && source->clip())
        source->play();
}

void SoundManager::CheckPlayBGM(kBGM key) {
    // Asking for the track that is already playing leaves it running instead of starting it again
    // from the beginning, which PlayBGM would do.
    if (!engine::enumIsDefined(key) || IsBGMPlaying(std::string(engine::enumName(key))))
        return;
    PlayBGM(key);
}

void SoundManager::CheckPlayBGM(EnumValue bundleName, const std::string& name) {
    if (name.empty() || IsBGMPlaying(name))
        return;
    PlayBGM(bundleName, name);
}

void SoundManager::StopBGM() {
    auto* source = GetAudioSourceForBGM();
    // A source that is not playing keeps its clip, so PlayBGM() without arguments can still start
    // it.
    if (!source || !source->isPlaying())
        return;
    source->stop();
    source->setClip(nullptr);
}

void SoundManager::PauseBGM() {
    if (auto* source = GetAudioSourceForBGM())
        source->pause();
}

void SoundManager::PlayEffectClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    auto* source = GetAudioSourceForEffect();
    if (!clip || !source || source->volume() == 0.0f)
        return;
    // A volume of 1.0, the default, means "leave the source as it is", not full volume: with the
    // source at 0.4, a default call plays at 0.4. Another value is written to the source itself.
    if (volume != 1.0f)
        source->setVolume(volume);
    // A one-shot does not replace the source's clip, which lets several effects sound together.
    source->playOneShot(clip);
}

void SoundManager::PlayEffect(EnumValue bundleName, const std::string& key, float volume) {
    // A muted effect source neither loads nor plays anything.
    auto* source = GetAudioSourceForEffect();
    if (key.empty() || !source || source->volume() == 0.0f)
        return;
    PlayEffectClip(GetClip(m_DicOfEffect, key, std::string(bundleName.m_Name), m_EffectRootPath + key,
                           &LoadBundleEffect),
                   volume);
}

void SoundManager::PlayEffect(EnumValue bundleName, kSFX key, float volume) {
    if (!engine::enumIsDefined(key))
        return;
    PlayEffect(bundleName, std::string(engine::enumName(key)), volume);
}

void SoundManager::PlayEffect(kSFX key, float volume) {
    if (!engine::enumIsDefined(key))
        return;
    PlayEffect(std::string(engine::enumName(key)), volume);
}

void SoundManager::PlayEffect(const std::string& key, float volume) {
    auto* source = GetAudioSourceForEffect();
    if (key.empty() || !source || source->volume() == 0.0f)
        return;
    // Looks in the same cache as the bundle overload, but a first load goes through the package,
    // where both audio extensions are tried.
    PlayEffectClip(GetClip(m_DicOfEffect, key, {}, m_EffectRootPath + key, &LoadPackageClip), volume);
}

void SoundManager::StopEffect() {
    if (auto* source = GetAudioSourceForEffect())
        source->stop();
}

void SoundManager::PlayStoryEffectClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    auto* source = GetAudioSourceForStoryEffect();
    if (!clip || !source || source->volume() == 0.0f)
        return;
    if (volume != 1.0f)
        source->setVolume(volume);
    // Assigning the clip and calling play() gives the source one story effect at a time, in
    // contrast to the one-shots of PlayEffectClip.
    source->setClip(clip);
    source->play();
}

void SoundManager::PlayStoryEffect(EnumValue bundleName, const std::string& key, float volume) {
    if (key.empty())
        return;
    // The volume check comes after this load, in PlayStoryEffectClip, so a muted story source
    // still gets its clip cached.
    PlayStoryEffectClip(GetClip(m_DicOfEffect, key, std::string(bundleName.m_Name), m_EffectRootPath + key,
                                &LoadBundleStoryEffect),
                        volume);
}

void SoundManager::PlayStoryEffect(const std::string& key, float volume) {
    if (key.empty())
        return;
    // The key is used as the whole path, without the effect root folder.
    PlayStoryEffectClip(GetClip(m_DicOfEffect, key, {}, key, &LoadPackageClip), volume);
}

void SoundManager::StopStoryEffect() {
    if (auto* source = GetAudioSourceForStoryEffect())
        source->stop();
}

void SoundManager::DisposeObject() {
    // Emptying the caches drops their references to the clips and also forgets failed loads, so
    // those sounds are tried again on the next request.
    m_DicOfBGM.clear();
    m_DicOfEffect.clear();
    SingletonGameObject<SoundManager>::DisposeObject();
}

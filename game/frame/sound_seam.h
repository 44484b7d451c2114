#pragma once
// The frame's calls into the sound manager, which is built above the frame. Boot and the generic popups go
// through these hooks; the sound library installs them (until it does, nothing is played).
#include <functional>
#include <string>
#include <string_view>

struct SoundSeam {
    // An effect clip by name ("CONFIRM", "CANCEL", "TOASTSTING").
    std::function<void(std::string_view clip)> m_PlayEffect;
    // Bind the three sources by their tags, set the resource roots and the volumes.
    std::function<void(const std::string& bgmRoot, const std::string& sfxRoot, float bgmVolume,
                       float sfxVolume)>
        m_StartSound;
    // Release every clip and source binding (restart).
    std::function<void()> m_DisposeSound;

    static SoundSeam& Get();
    static void PlayEffect(std::string_view clip) {
        if (!clip.empty() && Get().m_PlayEffect)
            Get().m_PlayEffect(clip);
    }
};

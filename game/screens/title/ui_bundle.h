#pragma once
// The download screen: server status, the version gate, the bundle check, the download question, the
// progress of the downloads, the load phase, then it closes and tells the title the content is ready.
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/routine.h"
#include "game/assets/bundle_sequence.h"
#include "game/frame/s_layer.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIBundle : public SLayer {
    ENGINE_COMPONENT(UIBundle, SLayer)
public:
    enum class kSTATE { None = 0, Download = 1, Load = 2, Complete = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kSTATE, None, Download, Load, Complete)
    static constexpr int kVERSION = 8;
    static constexpr int kTEXT_DOWNLOAD_QUESTION = 10003;
    static constexpr int kTEXT_UPDATE = 10025;
    // A failed step starts over after this pause, so an unreachable server never keeps a core busy.
    static constexpr float kRETRY_DELAY = 1.0f;

    engine::GameObject* m_RootOfLoading = nullptr;
    engine::ui::Label* m_LabelOfProceed = nullptr;
    engine::ui::Sprite* m_SpriteOfProceed = nullptr;

    // The content server's base address (a deployment setting).
    static void SetContentBaseURL(std::string url) { ContentBaseURL() = std::move(url); }
    static std::string& ContentBaseURL();

    void Initialization() override;
    void DisposeObject() override;

    kSTATE GetState() const { return m_State; }
    bool IsReviewVersion() const { return m_IsReviewVersion; }
    int Attempts() const { return m_Attempts; }

private:
    void ReqServerData();
    void Retry();
    void CheckBundles();
    void OnPhase(BundleSequence::kPHASE phase);
    void AskDownload(double megabytes);
    void OnProgress(float progress);
    void Close();
    engine::Routine RetryLater();

    // The check, download and load phases; this screen asks the question and shows the progress.
    BundleSequence m_Sequence;
    kSTATE m_State = kSTATE::None;
    bool m_IsReviewVersion = false;
    int m_LoadingIndex = 0;
    int m_Attempts = 0;
    int m_LastPercent = -1;
    std::string m_ProgressFormat;  // the progress label in the player's language, read at the first progress
    bool m_Closing = false;
};

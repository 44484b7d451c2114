#pragma once
// The game's text box: the line in the current language with the user's name put in, the name plate, the
// face picture from the "FaceChip" atlas, the box position for character 6, and the log of every line.
#include <string>

#include "engine/core/math.h"
#include "game/stage/script/ui_base_script.h"

namespace engine::ui {
class Sprite;
}

class UIScript : public UIBaseScript {
    ENGINE_COMPONENT(UIScript, UIBaseScript)
public:
    enum class kNOTIFY { UpdateChar6Position = 0, CheckAuto = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateChar6Position, CheckAuto)
    static constexpr const char* kFACE_CHIP_ATLAS = "FaceChip";

    // Set on the template.
    engine::Vec3 kNON_NAME_LABEL_POSITION;
    engine::Vec3 kDEFAULT_LABEL_POSITION;
    int kDEFAULT_LABEL_WIDTH = 600;
    engine::Vec3 kFACE_CHIP_LABEL_POSIION;
    int kFACE_CHIP_LABEL_WIDTH = 480;
    engine::Vec3 kBOX_POSITION_FOR_CHAR_6;
    engine::Vec3 kDEFAULT_NAME_POS;
    engine::Vec3 kFACE_CHIP_NAME_POS;
    engine::GameObject* m_RootOfFaceChip = nullptr;
    engine::ui::Sprite* m_SpriteOfFaceChip = nullptr;
    engine::GameObject* m_ObjectOfName = nullptr;

    // The text of the current language (KOREAN for Korean, ENGLISH otherwise).
    static std::string& TextOf(VNScriptData& data);
    static const std::string& TextOf(const VNScriptData& data);
    // Puts the user's name for every "{0}" of the current language's text and fixes the postpositions
    // after it; the field is rewritten, so a line is personalised once.
    static void CheckUserName(VNScriptData& data);

    std::string GetText() override { return TextOf(m_Data); }
    void UpdateUI(VNScriptData data, bool isSkip, Action endCallback) override;
    void UpdateName() override;
    void UpdateTorso(int faceChip) override;
    void Notify(EnumValue value) override;

private:
    void MoveBoxForChar6();
};

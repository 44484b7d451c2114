#pragma once
// The records of one episode script row and of the choice table, mapped to JSON by field name. Every nested
// record and list is always present; an empty object is a complete row in which nothing happens.
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/json/record.h"
#include "game/frame/k_bundle.h"
#include "game/frame/k_character.h"

// Auto-play setting of the script player; any value but None plays by itself.
enum class kAUTO { None = 0, Fast = 1, Fast2x = 2 };
STORY_ENUM_NAMES(kAUTO, None, Fast, Fast2x)

struct VNSoundData {
    std::string BGM;     // "" keep, "1" fade out over 2 s, else a clip name
    std::string EFFECT;  // carried, not interpreted
    std::string SFX;     // "" nothing, "1" fade out over 2 s, else a clip played once
    STORY_RECORD(VNSoundData, BGM, EFFECT, SFX)
};

struct VNBackgroundData {
    enum class kEFFECT {
        None = 0,
        FadeOut = 1,
        FadeIn = 2,
        FadeInOut = 3,
        FadeOutIn = 4,
        Flicker = 5,
        Tilt = 7,
        ZoomIn = 8,
        ZoomOut = 9,
        ZoomIn3Step = 10,
        ZoomOut3Step = 11,
        ExtremeZoomIn = 12,
        HorizontalRotate = 13,
        VerticalRotate = 14,
        Reset = 15,
        LookLeft = 17,
        LookRight = 18,
        LookAround = 19
    };
    STORY_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeOut, FadeIn, FadeInOut, FadeOutIn, Flicker, Tilt, ZoomIn,
                              ZoomOut, ZoomIn3Step, ZoomOut3Step, ExtremeZoomIn, HorizontalRotate,
                              VerticalRotate, Reset, LookLeft, LookRight, LookAround)
    std::string IMAGE_NAME;
    kEFFECT EFFECT = kEFFECT::None;
    float DURATION = 0;  // 0: the layer's default; -1: until a tap
    float VALUE = 0;
    STORY_RECORD(VNBackgroundData, IMAGE_NAME, EFFECT, DURATION, VALUE)
};

struct VNCharacterData {
    enum class kEFFECT { None = 0, FadeOut = 1, FadeIn = 2, ZoomIn = 8, ZoomOut = 9 };
    STORY_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeOut, FadeIn, ZoomIn, ZoomOut)
    enum class kPOSITION { Center = 0, Left = 1, Right = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kPOSITION, Center, Left, Right)
    int CODE = 0;
    int BODY = 0;
    int FACE = 0;
    bool MOUTH = false;  // true: the mouth does not move (the character is not speaking)
    int EMOTION = 0;
    kEFFECT EFFECT = kEFFECT::None;
    kPOSITION POSITION = kPOSITION::Center;
    float DURATION = 0;
    STORY_RECORD(VNCharacterData, CODE, BODY, FACE, MOUTH, EMOTION, EFFECT, POSITION, DURATION)
};

struct VNIllustData {
    enum class kTYPE { Illust = 0, CutScene = 1, Video = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, Illust, CutScene, Video)
    enum class kEFFECT {
        None = 0,
        FadeOut = 1,
        FadeIn = 2,
        FadeInOut = 3,
        FadeOutIn = 4,
        Tilt = 7,
        ZoomIn = 8,
        ZoomOut = 9,
        ZoomIn3Step = 10,
        ZoomOut3Step = 11,
        ExtremeZoomIn = 12,
        TurnOn = 13,
        TurnOff = 14,
        RotateBottomToRight = 15,
        AppearLeft = 17,
        AppearRight = 18
    };
    STORY_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeOut, FadeIn, FadeInOut, FadeOutIn, Tilt, ZoomIn, ZoomOut,
                              ZoomIn3Step, ZoomOut3Step, ExtremeZoomIn, TurnOn, TurnOff, RotateBottomToRight,
                              AppearLeft, AppearRight)
    kTYPE TYPE = kTYPE::Illust;
    std::string IMAGE_NAME;
    kEFFECT EFFECT = kEFFECT::None;
    float DURATION = 0;
    int POS_X = 0;
    int POS_Y = 0;
    float VALUE = 0;
    STORY_RECORD(VNIllustData, TYPE, IMAGE_NAME, EFFECT, DURATION, POS_X, POS_Y, VALUE)
};

struct VNScreenData {
    enum class kEFFECT {
        None = 0,
        FadeOut = 1,
        FadeIn = 2,
        FadeInOut = 3,
        FadeOutIn = 4,
        Flicker = 5,
        FlashOut = 7,
        Bounce = 13,
        Shaking = 21,
        Custom = 28
    };
    STORY_ENUM_NAMES_IN_CLASS(kEFFECT, None, FadeOut, FadeIn, FadeInOut, FadeOutIn, Flicker, FlashOut, Bounce,
                              Shaking, Custom)
    std::string IMAGE_NAME;
    kEFFECT EFFECT = kEFFECT::None;
    float DURATION = 0;
    float VALUE = 0;
    STORY_RECORD(VNScreenData, IMAGE_NAME, EFFECT, DURATION, VALUE)
};

struct VNScriptData {
    enum class kTYPE { CenterTalkBox = 0, BottomTalkBox = 1, NoneTalkBox = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, CenterTalkBox, BottomTalkBox, NoneTalkBox)
    float SPEED = 0;      // 0 means 1
    int SELECT_TYPE = 0;  // branch number; 0 = a common row
    int NAME_CODE = 0;    // 0 none, 1 the player, else a text code
    int FACE_CHIP = 0;
    std::string KOREAN;
    std::string ENGLISH;
    bool AUTO = false;  // carried, not interpreted
    kTYPE TYPE = kTYPE::CenterTalkBox;
    STORY_RECORD(VNScriptData, SPEED, SELECT_TYPE, NAME_CODE, FACE_CHIP, KOREAN, ENGLISH, AUTO, TYPE)
};

struct VNStorySelectData {
    int GROUP_CODE = 0;  // 0 = no choice
    float TIME_LIMIT = 0;
    STORY_RECORD(VNStorySelectData, GROUP_CODE, TIME_LIMIT)
};

struct VNStoryInferenceData {
    int GROUP_CODE = 0;
    std::string IMAGE_NAME;
    float TIME_LIMIT = 0;
    STORY_RECORD(VNStoryInferenceData, GROUP_CODE, IMAGE_NAME, TIME_LIMIT)
};

struct VNRewardData {
    int TYPE = 0;
    int ITEM_CODE = 0;
    int QTY = 0;
    bool IsEmpty() const { return ITEM_CODE == 0 || QTY == 0; }
    STORY_RECORD(VNRewardData, TYPE, ITEM_CODE, QTY)
};

struct VNStoryData {
    enum class kESCAPE { None = 0, Success = 1, Failure = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kESCAPE, None, Success, Failure)
    int INDEX = 0;
    VNSoundData SOUND;
    int VIB = 0;
    VNBackgroundData BG;
    std::vector<VNIllustData> ILLUST;
    VNScriptData SCRIPT;
    VNScreenData SCREEN_EFFECT;
    VNStorySelectData SELECT;
    std::vector<VNCharacterData> CHARACTER;
    VNStoryInferenceData INFERENCE;
    VNRewardData REWARD;
    kESCAPE ESCAPE = kESCAPE::None;
    STORY_RECORD(VNStoryData, INDEX, SOUND, VIB, BG, ILLUST, SCRIPT, SCREEN_EFFECT, SELECT, CHARACTER,
                 INFERENCE, REWARD, ESCAPE)
};

struct VNIfData {
    int NEED_TYPE = 0;
    int NEED_INDEX = 0;
    int NEED_QTY = 0;
    STORY_RECORD(VNIfData, NEED_TYPE, NEED_INDEX, NEED_QTY)
};

struct VNSelectPayData {
    int NEED_INDEX = 0;  // 200 gems, 211 tickets, else an object item; 0 and 0 = free
    int NEED_QTY = 0;
    STORY_RECORD(VNSelectPayData, NEED_INDEX, NEED_QTY)
};

// One option of one choice; the choice table holds every option of the game.
struct VNSelectData {
    int GROUP_CODE = 0;
    std::string GROUP_CODE_DEV;
    int SELECT_INDEX = 0;
    int BUTTON_INDEX = 0;  // the label row; the branch starts at BUTTON_INDEX + 1
    bool AD = false;
    bool OR = false;
    std::vector<VNIfData> IF;
    VNSelectPayData PAY;
    std::vector<VNRewardData> REWARD;
    STORY_RECORD(VNSelectData, GROUP_CODE, GROUP_CODE_DEV, SELECT_INDEX, BUTTON_INDEX, AD, OR, IF, PAY,
                 REWARD)
};

// One answer area of an inference question, in game-screen units from the top left, y down.
struct VNInferenceData {
    int GROUP_CODE = 0;
    int INDEX = 0;
    int X = 0;
    int Y = 0;
    int WIDTH = 0;
    int HEIGHT = 0;
    STORY_RECORD(VNInferenceData, GROUP_CODE, INDEX, X, Y, WIDTH, HEIGHT)
};

// Values set on the stage templates.
struct VNCharacterPosition {
    int CODE = 0;
    engine::Vec2 POS;
};
struct VNScriptPosition {
    int TYPE = 0;
    engine::Vec2 POS;
};

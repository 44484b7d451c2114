#pragma once
// The boot component of the first scene (tag Initialization): brings the frame up, loads the local texts
// and settings, runs the consent flow and the sign-in service check, starts sound and shows the title logo,
// the title and the download screen. ReStart() tears the running game down to the title again.
#include "game/frame/s_object.h"

class Initialization : public SObject {
    ENGINE_COMPONENT(Initialization, SObject)
public:
    static constexpr float kGAME_WIDTH = 720;
    static constexpr float kGAME_HEIGHT = 1280;
    static constexpr int kTEXT_AUTH_FAILED = 10000;
    static constexpr const char* kBGM_ROOT = "Sounds/BGM/";
    static constexpr const char* kSFX_ROOT = "Sounds/SFX/";

    void ReStart();
    void DisposeObject() override {}

protected:
    void onCreate() override;

private:
    void DefaultSetup();
    void CheckAuthentication();
    void StartGame(bool isRestart);
    void ShowTitle();
};

#pragma once
// The age-and-policy agreement, once per install before the game starts (iOS): two links to the privacy
// policy and an agree button; the back key does nothing.
#include "game/frame/s_layer.h"

class UIPrivacyAgeAgreePopup : public SLayer {
    ENGINE_COMPONENT(UIPrivacyAgeAgreePopup, SLayer)
public:
    void OnTouchTerms();
    void OnTouchPrivacyPolicy();
    // Not below the age of consent, the policy seen: stored, and the popup closes.
    void OnTouchAgree();
    void OnEscapeEvent() override {}
};

#pragma once
// Builds the generic popups: one-button, yes/no and exit popups with the shared button captions and sounds.
#include <string>

#include "game/frame/action.h"
#include "game/frame/singleton_object.h"

class UIPopUp;

class PopupManager : public SingletonObject<PopupManager> {
public:
    int m_BtnConfirmTextCode = 1000;
    int m_BtnCencelTextCode = 999;
    std::string m_BtnConfirmSFX;
    std::string m_BtnCancelSFX;
    std::string m_ShowSFX;

    void SetBtnText(int confirmTextCode, int cancelTextCode) {
        m_BtnConfirmTextCode = confirmTextCode;
        m_BtnCencelTextCode = cancelTextCode;
    }
    int GetBtnConfirmTextCode() const { return m_BtnConfirmTextCode; }
    int GetBtnCancelTextCode() const { return m_BtnCencelTextCode; }
    void SetBtnSFX(std::string confirmSFX, std::string cancelSFX) {
        m_BtnConfirmSFX = std::move(confirmSFX);
        m_BtnCancelSFX = std::move(cancelSFX);
    }
    void SetShowSFX(std::string showSFX) { m_ShowSFX = std::move(showSFX); }

    // Each returns the popup shown, or nothing when no popup could be taken from the pool.
    UIPopUp* ShowLocalPopup(int localTextCode, bool isDontEscapeEvent, Action confirmCallback);
    UIPopUp* ShowPopup(int bundleTextCode, bool isDontEscapeEvent, Action confirmCallback);
    UIPopUp* ShowPopup(const std::string& text, bool isDontEscapeEvent, Action confirmCallback);
    UIPopUp* ShowLocalYesNoPopup(int localTextCode, bool isDontEscapeEvent, Action confirmCallback,
                                 Action cancelCallback);
    UIPopUp* ShowLocalYesNoPopup(const std::string& text, bool isDontEscapeEvent, Action confirmCallback,
                                 Action cancelCallback);
    UIPopUp* ShowYesNoPopup(int bundleTextCode, Action confirmCallback, Action cancelCallback);
    UIPopUp* ShowYesNoPopup(const std::string& text, Action confirmCallback, Action cancelCallback);
    // The confirm action runs only after the popup has closed and gone back to its pool.
    UIPopUp* ShowExitYesNoPopup(int bundleTextCode, Action exitCallback, Action cancelCallback);

private:
    UIPopUp* Take(const std::string& text);
    UIPopUp* OneButton(const std::string& text, bool isDontEscapeEvent, Action confirmCallback);
    UIPopUp* YesNo(const std::string& text, bool isDontEscapeEvent, Action confirmCallback,
                   Action cancelCallback);
    Action WithSound(const std::string& sfx, Action callback) const;
};

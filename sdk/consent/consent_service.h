#pragma once
// Consent for personalised ads, asked through a form where the law requires it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/common/frame_delays.h"

namespace sdk {

struct ConsentRequest {
    bool m_DebugGeographyEea = false;  // behave as for a player in the European Economic Area
    std::vector<std::string> m_TestDeviceIds;
};

// The popup that asks the player; `answered(consents)` runs once when the player chooses.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void show(std::function<void(bool consents)> answered) = 0;
};

// Callbacks get an error text, empty on success; they run from update() (main thread).
class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void reset() = 0;  // forget the stored answer
    virtual void update(const ConsentRequest& request, std::function<void(std::string)> done) = 0;
    virtual void loadAndShowFormIfRequired(std::function<void(std::string)> done) = 0;
    virtual bool canRequestAds() const = 0;
    virtual void tick() = 0;  // one frame
};

class SimulatedConsent : public ConsentService {
public:
    struct Settings {
        std::filesystem::path m_File;  // usually <data>/consent.json; empty keeps nothing
        bool m_Required = false;
        bool m_FormAnswer = true;   // the answer when no form is attached
        std::string m_UpdateError;  // non-empty: update() fails with it
        std::string m_FormError;    // non-empty: the form fails with it
        int m_Frames = 1;
    };
    // Reads "consent" settings: {"required", "formAnswer": "consent" | "decline", "updateError", "formError",
    // "frames"}.
    static void applySettings(Settings& settings, std::string_view sectionJson);
    static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder);

    explicit SimulatedConsent(Settings settings);

    void setForm(ConsentForm* form) { m_Form = form; }  // not owned
    bool isRequired() const { return m_RequiredNow; }
    std::optional<bool> storedAnswer() const { return m_Answer; }
    // The answer the settings name ("formAnswer"): what a scripted player gives on the form too.
    bool configuredAnswer() const { return m_Settings.m_FormAnswer; }

    void reset() override;
    void update(const ConsentRequest& request, std::function<void(std::string)> done) override;
    void loadAndShowFormIfRequired(std::function<void(std::string)> done) override;
    bool canRequestAds() const override;
    void tick() override { m_Delays.update(); }

private:
    void store(bool consents);

    Settings m_Settings;
    ConsentForm* m_Form = nullptr;
    FrameDelays m_Delays;
    bool m_Updated = false;
    bool m_RequiredNow = false;
    std::optional<bool> m_Answer;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);  // a form answering after we are gone is ignored
};

}  // namespace sdk

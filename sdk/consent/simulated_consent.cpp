/*
 * Plays through a consent flow in two steps: update() settles whether consent is required, then
 * loadAndShowFormIfRequired() obtains the answer if there is none. Both only queue work on
 * m_Delays, so nothing happens and no callback runs until tick() is called. The answer lives in
 * m_Answer and is mirrored to the file, from which the constructor restores it.
 */
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "sdk/common/json_fields.h"
#include "sdk/consent/consent_service.h"

namespace sdk {

void SimulatedConsent::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::readLogged(section, "required", settings.m_Required, "consent");
    // Stays empty when the key is absent or has the wrong type, which keeps the default without a
    // second warning below.
    std::string answer;
    fields::readLogged(section, "formAnswer", answer, "consent");
    if (answer == "consent" || answer == "decline") {
        settings.m_FormAnswer = answer == "consent";
    } else if (!answer.empty()) {
        engine::logWarning(
            "consent settings: \"formAnswer\" is neither \"consent\" nor \"decline\"; using the default");
    }
    fields::readLogged(section, "updateError", settings.m_UpdateError, "consent");
    fields::readLogged(section, "formError", settings.m_FormError, "consent");
    fields::readLogged(section, "frames", settings.m_Frames, "consent");
}

std::filesystem::path SimulatedConsent::defaultFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "consent.json";
}

SimulatedConsent::SimulatedConsent(Settings settings) : m_Settings(std::move(settings)) {
    if (m_Settings.m_File.empty()) {
        return;
    }
    if (auto text = engine::storage::readText(m_Settings.m_File)) {
        auto value = engine::json::parse(*text, "consent file");
        // Any other content leaves m_Answer unset, as if the player had not been asked.
        if (value && value->is_object() && value->contains("consents") && (*value)["consents"].is_boolean()) {
            m_Answer = (*value)["consents"].get<bool>();
        }
    }
}

void SimulatedConsent::reset() {
    m_Answer.reset();
    // The form step reports an error from here on until update() has succeeded again.
    m_Updated = false;
    if (!m_Settings.m_File.empty()) {
        std::error_code error;
        // With the error_code overload a failed removal does not throw.
        std::filesystem::remove(m_Settings.m_File, error);
    }
}

void SimulatedConsent::store(bool consents) {
    m_Answer = consents;
    if (!m_Settings.m_File.empty()) {
        engine::storage::writeTextAtomic(m_Settings.m_File,
                                         consents ? "{\"consents\":true}" : "{\"consents\":false}");
    }
}

void SimulatedConsent::update(const ConsentRequest& request, std::function<void(std::string)> done) {
    // With m_Frames at 1, the first tick() counts down to 0 and the second runs this.
    m_Delays.after(m_Settings.m_Frames, [this, request, done] {
        if (!m_Settings.m_UpdateError.empty()) {
            done(m_Settings.m_UpdateError);
            return;
        }
        m_Updated = true;
        m_RequiredNow = m_Settings.m_Required || request.m_DebugGeographyEea;
        done({});
    });
}

void SimulatedConsent::loadAndShowFormIfRequired(std::function<void(std::string)> done) {
    m_Delays.after(m_Settings.m_Frames, [this, done] {
        // Tested when the task runs, not when it is queued: an update() requested just before has
        // the same delay and runs first, so both may be called back to back.
        if (!m_Updated) {
            done("the consent information was not updated");
            return;
        }
        // A stored decline counts as an answer too, so the form does not come up again.
        if (!m_RequiredNow || m_Answer.has_value()) {
            done({});
            return;
        }
        if (!m_Settings.m_FormError.empty()) {
            done(m_Settings.m_FormError);
            return;
        }
        if (m_Form == nullptr) {
            store(m_Settings.m_FormAnswer);
            done({});
            return;
        }
        // The popup answers later, on the main thread; the answer is reported on the next frame.
        auto once = std::make_shared<bool>(false);
        // The form may outlive this object, so the callback tests the weak pointer before it
        // touches `this`. The shared flag drops a second answer from the same form.
        std::weak_ptr<int> alive = m_Alive;
        m_Form->show([this, done, once, alive](bool consents) {
            if (*once || alive.expired()) {
                return;
            }
            *once = true;
            // Even if the form answers inside show(), this waits for the next tick(), because
            // tasks added during an update are held over.
            m_Delays.after(0, [this, done, consents] {
                store(consents);
                done({});
            });
        });
    });
}

bool SimulatedConsent::canRequestAds() const {
    if (!m_RequiredNow) {
        return true;
    }
    // When consent is required, having no answer yet counts the same as a decline.
    return m_Answer.value_or(false);
}

}  // namespace sdk

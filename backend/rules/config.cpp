/*
 * Turns the deployment's JSON document into a RulesConfig that starts from the struct's defaults.
 * Sections are handled in turn: rules, starting grants, starting mails, then the status, from
 * which the version lists are derived. A missing section leaves its defaults; the first one found
 * malformed is logged and ends the parse with no config at all, so a caller never gets a half-read
 * one.
 */
#include "backend/rules/config.h"

#include <algorithm>

#include "engine/core/log.h"

namespace backend {
namespace {

using engine::json::Value;

// Overwrites the default only when the key exists with the expected type. A wrong type is passed
// over without a log line: "nameMaxLength": "12" or 12.5 leaves the default 12 in place.
template <class T>
void read(const Value& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end())
        return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string())
            out = it->get<std::string>();
    } else {
        if (it->is_number_integer())
            out = it->get<T>();
    }
}

}  // namespace

namespace {
// Each starting mail: an object with a LOCALIZATION list of texts and a REWARD list of {ITEM_CODE, QTY > 0}.
bool validNewAccountMails(const Value& mails) {
    if (!mails.is_array()) {
        engine::logError("newAccountMails must be an array of mails");
        return false;
    }
    for (const auto& mail : mails) {
        // The object test comes first because the lookups after it need an object. LOCALIZATION is
        // required, as its null default is no array, while a missing REWARD counts as an empty
        // list and a missing EXPIRES_IN_MS as 0.
        bool ok = mail.is_object() && mail.value("LOCALIZATION", Value()).is_array() &&
                  mail.value("REWARD", Value::array()).is_array() &&
                  mail.value("EXPIRES_IN_MS", int64_t{0}) >= 0;
        if (ok)
            for (const auto& r : mail.value("REWARD", Value::array()))
                ok &= r.is_object() && r.value("ITEM_CODE", Value()).is_number_integer() &&
                      r.value("QTY", Value()).is_number_integer() && r.value("QTY", int64_t{0}) > 0;
        if (!ok) {
            engine::logError(
                "newAccountMails holds a mail that is not {LOCALIZATION, REWARD, EXPIRES_IN_MS}");
            return false;
        }
    }
    return true;
}
}  // namespace

std::optional<RulesConfig> parseRulesConfig(const Value& config) {
    if (!config.is_object()) {
        engine::logError("the server config is not a JSON object");
        return std::nullopt;
    }
    RulesConfig out;
    if (auto it = config.find("rules"); it != config.end() && it->is_object()) {
        const Value& r = *it;
        read(r, "episodeChangeShopIndex", out.m_EpisodeChangeShopIndex);
        read(r, "episodeRewardItem", out.m_EpisodeRewardItem);
        read(r, "shopAdItem", out.m_ShopAdItem);
        read(r, "offerwallItem", out.m_OfferwallItem);
        read(r, "offerwallName", out.m_OfferwallName);
        read(r, "offerwallPerClaim", out.m_OfferwallPerClaim);
        read(r, "offerwallPerDay", out.m_OfferwallPerDay);
        read(r, "offerwallClaimsPerDay", out.m_OfferwallClaimsPerDay);
        read(r, "epsilonMs", out.m_EpsilonMs);
        read(r, "nameMaxLength", out.m_NameMaxLength);
        read(r, "retryWindowMs", out.m_RetryWindowMs);
        read(r, "resetCooldownMs", out.m_ResetCooldownMs);
        read(r, "restoreMode", out.m_RestoreMode);
        read(r, "restoreIdleMs", out.m_RestoreIdleMs);
        if (auto m = r.find("purchaseMail"); m != r.end() && m->is_array())
            out.m_PurchaseMailTexts = *m;
        // Tested after reading, so an absent restoreMode passes with its default "code", while a
        // misspelt one stops the parse instead of quietly falling back.
        if (out.m_RestoreMode != "code" && out.m_RestoreMode != "uid") {
            engine::logError("rules.restoreMode must be \"code\" or \"uid\"");
            return std::nullopt;
        }
    }
    if (auto it = config.find("newAccountGrants"); it != config.end()) {
        if (!it->is_array()) {
            engine::logError("newAccountGrants must be an array of {ITEM_CODE, QTY}");
            return std::nullopt;
        }
        for (const auto& g : *it) {
            // The shape and type tests must precede the reads of QTY. The upper bound of
            // 1000000000 is checked on 64 bits so that the narrowing to int below cannot overflow;
            // a QTY of 3000000000 is refused rather than wrapped.
            if (!g.is_object() || !g.value("ITEM_CODE", Value()).is_number_integer() ||
                !g.value("QTY", Value()).is_number_integer() || g["QTY"].get<int64_t>() <= 0 ||
                g["QTY"].get<int64_t>() > 1000000000) {
                engine::logError("newAccountGrants holds an entry that is not {ITEM_CODE, QTY > 0}");
                return std::nullopt;
            }
            out.m_NewAccountGrants.push_back({g["ITEM_CODE"].get<int>(), g["QTY"].get<int>()});
        }
    }
    if (auto it = config.find("newAccountMails"); it != config.end()) {
        if (!validNewAccountMails(*it))
            return std::nullopt;
        out.m_NewAccountMails = *it;
    }
    if (auto it = config.find("status"); it != config.end() && it->is_object()) {
        out.m_Status = *it;
        out.m_Status.erase("DT");
        // A named copy, because items() only refers to its object: iterating over a temporary
        // would leave the loop with a dangling reference.
        const Value platforms = out.m_Status.value("PLATFORM", Value::object());
        for (const auto& [name, platform] : platforms.items()) {
            if (!platform.is_object())
                continue;
            // A platform's own REVIEW_VERSION wins over the status-wide one. With 7 for the status
            // and 9 for the platform, only its version entries with VERSION_CODE 9 add their
            // SERVER_VERSION to the review list.
            int64_t review =
                platform.value("REVIEW_VERSION", out.m_Status.value("REVIEW_VERSION", int64_t{0}));
            const Value versions = platform.value("VERSION", Value::object());
            for (const auto& [key, version] : versions.items()) {
                if (!version.is_object())
                    continue;
                int64_t server = version.value("SERVER_VERSION", int64_t{0});
                int64_t code = version.value("VERSION_CODE", int64_t{0});
                // The lists are flat across platforms, so a server version shared by two platforms
                // appears twice, and one accepted for a platform is in the list for all.
                out.m_ServerVersions.push_back(server);
                if (code == review)
                    out.m_ReviewServerVersions.push_back(server);
                if (code == 8 && name == "AOS")
                    out.m_ContentVersion = version.value("BUNDLE_VERSION", int64_t{0});
            }
        }
    }
    return out;
}

}  // namespace backend

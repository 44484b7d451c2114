#pragma once
// The deployment's rule settings (from the config file's "rules" and "status" members).
#include <cstdint>
#include <string>
#include <vector>

#include "backend/rules/tables.h"
#include "engine/json/json.h"

namespace backend {

struct RulesConfig {
    std::vector<ItemQty> m_NewAccountGrants;
    int m_EpisodeChangeShopIndex = 99;
    int m_EpisodeRewardItem = 211;
    int m_ShopAdItem = 200;
    int m_OfferwallItem = 200;
    std::string m_OfferwallName = "offerwall";
    int m_OfferwallPerClaim = 100;
    int m_OfferwallPerDay = 500;
    int m_OfferwallClaimsPerDay = 10;
    int64_t m_EpsilonMs = 3000;
    int m_NameMaxLength = 12;
    int64_t m_RetryWindowMs = 15 * 60 * 1000;
    int64_t m_ResetCooldownMs = 10 * 1000;
    int64_t m_TzPinMs = 7LL * 24 * 3600 * 1000;
    std::string m_RestoreMode =
        "code";  // "code": one-time codes from the admin; "uid": the other account's id
    int64_t m_RestoreIdleMs = 10 * 60 * 1000;
    int64_t m_RestoreCodeTtlMs = 72LL * 3600 * 1000;
    // Mail texts per language (first = default) for purchase mails: {"LANGUAGE","TITLE","MESSAGE"}.
    engine::json::Value m_PurchaseMailTexts = engine::json::Value::array();
    // Mails a new account finds in its mailbox: {"TYPE", "EXPIRES_IN_MS" (0 = never), "LOCALIZATION",
    // "REWARD"}, in this order in the mailbox.
    engine::json::Value m_NewAccountMails = engine::json::Value::array();
    // The status document answered by "onGetServerData" (without "DT", which is the server time).
    engine::json::Value m_Status = engine::json::Value::object();
    // Server versions the clients of the status may send; a call with another one is refused.
    std::vector<int64_t> m_ServerVersions;
    // Server versions whose clients run in review mode (their choice table and scripts differ).
    std::vector<int64_t> m_ReviewServerVersions;
    // Content version served to client version 8 (the scripts bundle comes from there).
    int64_t m_ContentVersion = 0;
};

// Reads the rules and the status from the config document; log lines and nothing for a malformed one.
std::optional<RulesConfig> parseRulesConfig(const engine::json::Value& config);

}  // namespace backend

#pragma once
// The maker's privacy-policy page, Korean or English by the current language (the package's ServiceSetting).
#include <string>

namespace PrivacyPages {

// The address for a language: the Korean page for "Korean", the English page otherwise.
std::string PrivacyPolicyAddress(const std::string& language);
void OpenPrivacyPolicy();

}  // namespace PrivacyPages

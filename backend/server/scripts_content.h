#pragma once
// The scripts bundle of the served content version as a content source.
#include <memory>
#include <string>

#include "backend/rules/content_source.h"

namespace backend {

// <contentDir>/AOS/<version>/scripts; nothing (and a log line) when it cannot be read.
std::unique_ptr<ContentSource> openScriptsBundle(const std::string& contentDir, int64_t version);

}  // namespace backend

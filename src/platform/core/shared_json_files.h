#pragma once
// Data files that every level shares (templates, animator controllers and clips): each is parsed once in the process and
// again only when the file on disk changes (its size or its write time).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

// The parsed file; `parse` reads and parses it (and throws on bad data, which is not kept).
using JsonFileParser = nlohmann::json (*)(const std::string& path);
std::shared_ptr<const nlohmann::json> sharedJsonFile(const std::string& path, JsonFileParser parse);

}  // namespace cc

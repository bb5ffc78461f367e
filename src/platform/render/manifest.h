#pragma once
// The list records of picture archives ("images.json", "fonts.json").
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace plat {

class Archive;

// The array under `key` in the JSON record `record` of an archive. An archive
// without the record gives an empty array; an unreadable or malformed record
// gives nothing, with a message naming the archive in error.
std::optional<nlohmann::json> ReadManifestList(const Archive& archive, const std::string& record,
                                               const std::string& key, std::string* error);

// The archive's name for messages.
std::string ArchiveName(const Archive& archive);

}  // namespace plat

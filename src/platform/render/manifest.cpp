/*
 * Reads one record of an archive as JSON and returns the list under a key. A missing record counts
 * as an empty list, while a read failure, a parse error or a missing list goes through one lambda
 * that puts the archive's name before the message.
 */
#include "platform/render/manifest.h"

#include "platform/core/archive.h"

namespace plat {

std::string ArchiveName(const Archive& archive) {
  return archive.Path().empty() ? std::string("the archive") : archive.Path();
}

std::optional<nlohmann::json> ReadManifestList(const Archive& archive, const std::string& record,
                                               const std::string& key, std::string* error) {
  const std::string where = ArchiveName(archive);
  auto fail = [&](const std::string& message) -> std::optional<nlohmann::json> {
    if (error) *error = where + ": " + message;
    return std::nullopt;
  };
  if (archive.FindRecord(record) < 0) return nlohmann::json::array();  // nothing of this kind here
  const auto bytes = archive.ReadRecord(record);
  if (!bytes) return fail("cannot read " + record + ": " + archive.Error());
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(bytes->begin(), bytes->end());
  } catch (const nlohmann::json::exception& e) {
    return fail(record + " is not valid JSON: " + e.what());
  }
  // A top-level value that is not an object, such as [1], takes end() and so fails like a missing
  // key.
  const auto list = doc.is_object() ? doc.find(key) : doc.end();
  if (list == doc.end() || !list->is_array()) return fail(record + " has no \"" + key + "\" list");
  return *list;
}

}  // namespace plat

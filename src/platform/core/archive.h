#pragma once
// A .fgg archive: a zip file of named records, read whole into memory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace plat {

class Archive {
 public:
  enum class Mode { ReadOnly, Update };

  Archive() = default;
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Opens the archive (the name goes through ResolvePath). Returns false and
  // fills Error() when the file is missing or is not a readable zip.
  // Update mode opens the file for writing as well, but never creates it.
  bool Open(std::string_view name, Mode mode = Mode::ReadOnly);
  void Close();
  bool IsOpen() const { return zip_ != nullptr; }

  int RecordCount() const;
  std::string RecordName(int index) const;      // "" outside 0..RecordCount()-1
  int FindRecord(std::string_view name) const;  // exact first, then any case; -1 if none

  // The record's bytes, or nothing when it is missing or cannot be read
  // (a damaged record, a bad checksum); Error() says why.
  std::optional<std::vector<std::uint8_t>> ReadRecord(std::string_view name) const;
  std::optional<std::vector<std::uint8_t>> ReadRecord(int index) const;

  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  zip* zip_ = nullptr;
  std::string path_;
  mutable std::string error_;
};

}  // namespace plat

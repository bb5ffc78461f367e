#pragma once
// Writes .fgg archives (zip via libzip) and single output files. Both go to a
// temporary file beside the target and are renamed into place, so a failed or
// interrupted build never leaves a half-written file where the game looks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

using Bytes = std::vector<std::uint8_t>;

class ArchiveWriter {
 public:
  // Records keep the order they are added in. False (and error filled) when
  // the name is empty, unsafe inside a zip, or already taken.
  bool Add(std::string name, Bytes bytes, std::string* error);
  bool Add(std::string name, std::string_view text, std::string* error);
  bool Contains(std::string_view name) const;
  std::size_t Count() const { return records_.size(); }

  // Writes the archive to path (creating its folder). Every record gets the
  // same fixed timestamp so equal input gives byte-equal archives.
  bool Write(const std::filesystem::path& path, std::string* error) const;

 private:
  struct Record {
    std::string name;
    Bytes bytes;
  };
  std::vector<Record> records_;
};

// Replaces path with bytes through a temporary file and a rename.
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size, std::string* error);
inline bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
  return WriteFileAtomic(path, text.data(), text.size(), error);
}
inline bool WriteFileAtomic(const std::filesystem::path& path, const Bytes& bytes, std::string* error) {
  return WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

// True for a record or file name made only of letters, digits, '_', '-', '.'
// and '/' between such parts, without empty, "." or ".." parts: such a name
// can never leave the folder it is written into.
bool IsSafeRelativeName(std::string_view name);

}  // namespace databuild

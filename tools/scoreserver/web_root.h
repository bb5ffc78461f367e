#pragma once
// --web-root: the score server also hands out a folder of files (the web
// page of the game), so a publisher hosts the game and its table at one
// address. Only plain names inside the folder are served: no "..", no
// hidden files, no '%' escapes, and nothing a symbolic link leads outside.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scoreserver {

inline constexpr std::size_t kMaxServedFile = 256u * 1024 * 1024;

struct ServedFile {
  std::string contentType;
  std::string body;
};

class WebRoot {
 public:
  WebRoot() = default;
  // The folder as it really is (links resolved); false when it is not one.
  bool Open(const std::filesystem::path& folder, std::string* error);
  bool Active() const { return !root_.empty(); }

  // The file a request path names ("/" is index.html), when it is a
  // regular file inside the folder; nothing otherwise.
  std::optional<ServedFile> Find(std::string_view path) const;

  // The media type a browser needs for a name (application/wasm for .wasm).
  static std::string ContentType(std::string_view name);

 private:
  std::filesystem::path root_;
};

}  // namespace scoreserver

/*
 * Turns a request path into the bytes and media type of a file under one folder. Open has to
 * succeed first: it stores the folder's canonical path, and until then Find returns nothing. Find
 * checks the text of the path, then resolves it on disk and compares the result with the stored
 * root. A refused name and a missing file give the same empty result.
 */
#include "scoreserver/web_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <system_error>

namespace scoreserver {

namespace fs = std::filesystem;

namespace {

bool PlainNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// The path's segments joined under nothing: "" when any of them is not a
// plain name (empty, starts with '.', or holds any other character).
std::string RelativeName(std::string_view path) {
  if (path.empty() || path.front() != '/') return {};
  path.remove_prefix(1);
  if (path.empty() || path.back() == '/') return {};
  std::string out;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    // An empty segment comes from a doubled slash, as in "/a//b"; the leading dot test also
    // catches "." and "..".
    if (segment.empty() || segment.front() == '.') return {};
    for (char c : segment)
      if (!PlainNameCharacter(c)) return {};
    if (!out.empty()) out += '/';
    out += segment;
    // The last segment has no slash, and npos + 1 would wrap to 0 and never shorten the path.
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return out;
}

// Compares whole components, so with root /srv/web the file /srv/web2/a fails at "web2"; the root
// itself doesn't count as inside.
bool Inside(const fs::path& root, const fs::path& file) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return false;
  return f != file.end();
}

}  // namespace

bool WebRoot::Open(const fs::path& folder, std::string* error) {
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(real, ec)) {
    if (error) *error = folder.string() + " is not a folder" + (ec ? ": " + ec.message() : "");
    return false;
  }
  // Set only on success, so a failed Open keeps the earlier root.
  root_ = real;
  return true;
}

std::optional<ServedFile> WebRoot::Find(std::string_view path) const {
  if (!Active()) return std::nullopt;
  const std::string name = path == "/" ? std::string("index.html") : RelativeName(path);
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  // Where the name really leads, links and all, must still be in the folder.
  const fs::path real = fs::canonical(root_ / name, ec);
  if (ec || !Inside(root_, real)) return std::nullopt;
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open; O_NOFOLLOW fails if the last
  // component has become a link since it was resolved.
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<ServedFile> file;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kMaxServedFile) {
    ServedFile f;
    // Typed by the requested name, not by a link's target.
    f.contentType = ContentType(name);
    f.body.resize(std::size_t(st.st_size));
    std::size_t at = 0;
    // One read may return less than asked for, so it continues until the size from fstat is
    // reached.
    while (at < f.body.size()) {
      const ssize_t n = ::read(fd, f.body.data() + at, f.body.size() - at);
      if (n <= 0) break;
      at += std::size_t(n);
    }
    f.body.resize(at);  // a file that shrank meanwhile: what was there
    file = std::move(f);
  }
  ::close(fd);
  return file;
}

std::string WebRoot::ContentType(std::string_view name) {
  static const std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
  }};
  // Endings match case-sensitively: "a.PNG" gets the fallback type.
  for (const auto& [ending, type] : kTypes)
    if (name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending) return std::string(type);
  return "application/octet-stream";
}

}  // namespace scoreserver

#include "platform/core/paths.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/text.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

bool EntryExists(const fs::path& p) {
  std::error_code ec;
  // symlink_status: a dangling link still names an entry as written.
  return fs::exists(fs::symlink_status(p, ec));
}

// The entry of dir whose name equals part in any case. Directory order is not
// stable between systems, so the smallest matching name wins.
std::string FindIgnoringCase(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return {};
  std::string best;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (EqualsNoCase(name, part) && (best.empty() || name < best)) best = std::move(name);
  }
  return best;
}

std::vector<std::string> SplitParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string::npos) slash = text.size();
    std::string part = text.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

fs::path Resolve(std::string_view name, const fs::path& base) {
  std::string text(name);
  std::replace(text.begin(), text.end(), '\\', '/');

  const fs::path asGiven(text);
  fs::path result;     // what the caller gets back
  fs::path lookupDir;  // where the next part is searched for
  std::string rest = text;
  // Rooted: "/x" is absolute here and the current drive's root on Windows.
  if (asGiven.has_root_path()) {
    result = asGiven.root_path();
    lookupDir = result;
    rest = asGiven.relative_path().generic_string();
  } else {
    result = base;
    lookupDir = base.empty() ? fs::path(".") : base;
  }

  // Once a folder is missing nothing below it can exist, so the remaining
  // parts are kept as written.
  bool searching = true;
  for (const std::string& part : SplitParts(rest)) {
    std::string chosen = part;
    if (searching && part != ".." && !EntryExists(lookupDir / part)) {
      chosen = FindIgnoringCase(lookupDir, part);
      if (chosen.empty()) {
        chosen = part;
        searching = false;
      }
    }
    result /= chosen;
    lookupDir /= chosen;
  }
  if (result.empty()) result = ".";
  return result;
}

}  // namespace

fs::path ResolvePath(std::string_view name, const fs::path& base) {
  try {
    return Resolve(name, base);
  } catch (const std::exception&) {
    // Resolution is a convenience; fall back to the name as written.
    try {
      std::string text(name);
      std::replace(text.begin(), text.end(), '\\', '/');
      return base / fs::path(text);
    } catch (...) {
      return {};
    }
  }
}

bool FileExists(std::string_view name, const fs::path& base) {
  std::error_code ec;
  return fs::is_regular_file(ResolvePath(name, base), ec);
}

std::string Utf8Path(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

}  // namespace plat

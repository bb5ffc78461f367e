#pragma once
// The game names its files the way it always has ("Data\\gfx.fgg",
// ".\\data\\level3.map", "Sounds/1.xm"). This resolver turns such a name into a
// real path: backslashes become slashes, and a part that does not exist as
// written is looked up case-insensitively, so "Data" and "data" are one folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// Resolves name below base (the working directory when base is empty).
// Rooted names keep their root; "." parts are dropped, ".." parts kept.
// When no match exists the slash-converted name is returned, so callers can
// still report it or create it; folders on the way that do exist keep their
// real spelling, so a new file lands beside its siblings.
std::filesystem::path ResolvePath(std::string_view name, const std::filesystem::path& base = {});

// True when the resolved name is an existing regular file.
bool FileExists(std::string_view name, const std::filesystem::path& base = {});

// A path as UTF-8, the way SDL and libzip take file names on every system
// (path.string() is the ANSI code page on Windows, and throws for a name
// outside it).
std::string Utf8Path(const std::filesystem::path& path);
// The path of a UTF-8 name (what SDL hands back).
std::filesystem::path PathFromUtf8(std::string_view utf8);

}  // namespace plat

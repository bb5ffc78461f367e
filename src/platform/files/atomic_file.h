#pragma once
// Saving a file so that a crash, a full disk or a power cut leaves either the
// old file or the new one, never a broken one. No SDL: the saved-data
// library and the tools use it.
#include <filesystem>
#include <string>

namespace plat {

// Writes text to file.new, flushes it to the disk and moves it over file
// (Windows: MoveFileExW, replacing and writing through). On failure the old
// file stays as it was and error says why.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* error);

}  // namespace plat

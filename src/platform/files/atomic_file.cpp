/*
 * Writes the text to a neighbouring file, forces it to the disk and then moves it over the target,
 * so the target's name is not touched until the new content is complete. The order is essential:
 * moving before the flush could leave the name on unwritten data after a power cut. A failure
 * after opening also tries to remove the temporary file.
 */
#include "platform/files/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace plat {

namespace fs = std::filesystem;

namespace {

// Names in messages as UTF-8: string() throws on Windows for a name outside
// the ANSI code page.
std::string Name(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::FILE* OpenForWriting(const fs::path& file) {
#ifdef _WIN32
  return _wfopen(file.c_str(), L"wb");
#else
  return std::fopen(file.c_str(), "wb");
#endif
}

bool FlushToDisk(std::FILE* f) {
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return ::fsync(fileno(f)) == 0;
#endif
}

// Moves temp over file in one step; false with the reason.
bool Replace(const fs::path& temp, const fs::path& file, std::string* why) {
#ifdef _WIN32
  if (MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  *why = std::system_category().message(int(GetLastError()));
  return false;
#else
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (!ec) return true;
  *why = ec.message();
  return false;
#endif
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Appending keeps the extension ("a.dat" becomes "a.dat.new") and the folder, so the move stays
  // within one directory.
  fs::path temp = file;
  temp += ".new";
  std::FILE* f = OpenForWriting(temp);
  if (!f) return fail("cannot write " + Name(temp) + ": " + std::generic_category().message(errno));
  // fflush must come before FlushToDisk: the system can only commit bytes that have left stdio's
  // buffer.
  const bool written =
      std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && FlushToDisk(f);
  const int writeErrno = errno;
  // Closed even after a failed write, so the handle is released before the file is removed or
  // moved.
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    fs::remove(temp, ec);
    return fail("cannot write " + Name(temp) + ": " + std::generic_category().message(writeErrno));
  }
  std::string why;
  if (!Replace(temp, file, &why)) {
    fs::remove(temp, ec);
    return fail("cannot replace " + Name(file) + ": " + why);
  }
  return true;
}

}  // namespace plat

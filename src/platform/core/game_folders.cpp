#include "platform/core/game_folders.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/core/paths.h"

namespace fs = std::filesystem;

namespace plat {

namespace {
fs::path gSaveFolder;
}  // namespace

bool HoldsGameData(const fs::path& dir) {
  if (dir.empty()) return false;
  return FileExists(kFirstDataFile, dir);
}

std::string DataFileProblem(const fs::path& dir) {
  if (HoldsGameData(dir)) return {};
  std::error_code ec;
  const fs::file_status st = fs::status(ResolvePath(kFirstDataFile, dir), ec);
  if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::none) return "missing";
  if (st.type() == fs::file_type::directory) return "a folder, not a file";
  if (ec) return ec.message();
  return "not a regular file";
}

fs::path UserSaveFolder(const std::string& xdgDataHome, const std::string& home) {
  // The XDG rules say a relative value is invalid and must be ignored.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "drainfall";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "drainfall";
  return {};
}

GameFolders ChooseGameFolders(const FolderCandidates& c, bool (*writable)(const fs::path&)) {
  GameFolders f;
  if (!c.explicitDir.empty()) {
    f.data = c.explicitDir;
  } else if (HoldsGameData(c.programDir)) {
    f.data = c.programDir;
    f.tried = {c.programDir};
  } else {
    // A relocated install (bin/ beside share/) before the folder fixed at build time.
    const fs::path besideProgram =
        c.programDir.empty() ? fs::path() : c.programDir.parent_path() / "share" / "drainfall";
    f.data = HoldsGameData(besideProgram) ? besideProgram : c.installedDir;
    f.installed = true;
    for (const fs::path& dir : {c.programDir, besideProgram, c.installedDir})
      if (!dir.empty() && std::find(f.tried.begin(), f.tried.end(), dir) == f.tried.end()) f.tried.push_back(dir);
  }
  f.saves = f.data;
  if (f.installed || !writable(f.data)) {
    const fs::path user = !c.userSaves.empty() ? c.userSaves : UserSaveFolder(c.xdgDataHome, c.home);
    // Without any home there is nowhere better; saving then fails with a message.
    if (!user.empty()) f.saves = user;
  }
  return f;
}

void FindUserFolders(FolderCandidates& c) {
#ifdef _WIN32
  // SDL makes the folder when it is missing; it comes back in UTF-8.
  if (char* pref = SDL_GetPrefPath(nullptr, "Drainfall")) {
    c.userSaves = PathFromUtf8(pref);
    SDL_free(pref);
  }
#else
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) c.xdgDataHome = xdg;
  if (const char* home = std::getenv("HOME")) c.home = home;
#endif
}

#ifdef _WIN32
bool FolderWritable(const fs::path& dir) {
  // The read-only attribute says nothing about folders on Windows and the
  // rights are in ACLs: ask by making a file that goes away on closing.
  if (dir.empty()) return false;
  const fs::path probe = dir / L".drainfall-write-test";
  const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(h);
  return true;
}
#else
bool FolderWritable(const fs::path& dir) { return !dir.empty() && ::access(dir.c_str(), W_OK) == 0; }
#endif

void SetSaveFolder(const fs::path& dir) { gSaveFolder = dir; }

const fs::path& SaveFolder() { return gSaveFolder; }

fs::path SavePath(const std::string& name) { return gSaveFolder.empty() ? fs::path(name) : gSaveFolder / name; }

fs::path FindSettingsFile(const std::string& name) {
  std::error_code ec;
  const fs::path own = SavePath(name);
  if (!gSaveFolder.empty() && fs::is_regular_file(own, ec)) return own;
  return ResolvePath(name);
}

bool EnsureSaveFolder(std::string* error) {
  if (gSaveFolder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(gSaveFolder, ec)) return true;
  fs::create_directories(gSaveFolder, ec);
  std::error_code again;
  if (ec && !fs::is_directory(gSaveFolder, again)) {
    if (error) *error = "cannot create " + Utf8Path(gSaveFolder) + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace plat

#pragma once
// Where the game reads its data and where it writes the player's files.
//
// Data: the program's own folder when it holds the game data (the build tree,
// a portable copy), else the installed data folder. Saves: beside the data for
// a portable copy, but in $XDG_DATA_HOME/drainfall (~/.local/share/drainfall),
// on Windows in %APPDATA%\Drainfall, when the data is an installed folder or
// cannot be written to.
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

struct FolderCandidates {
  std::filesystem::path explicitDir;   // --dir: used as the data folder, whatever it holds
  std::filesystem::path programDir;    // the folder of the running program
  std::filesystem::path installedDir;  // <prefix>/share/drainfall, fixed when the game was built
  std::string xdgDataHome;             // $XDG_DATA_HOME ("" when unset)
  std::string home;                    // $HOME ("" when unset)
  // The per-user save folder when the system names one itself (Windows:
  // %APPDATA%\Drainfall); it then takes the place of the XDG rule.
  std::filesystem::path userSaves;
};

// Fills the per-user parts of the candidates from the environment.
void FindUserFolders(FolderCandidates& candidates);

struct GameFolders {
  std::filesystem::path data;                // the game reads its files here (and runs with it as working directory)
  std::filesystem::path saves;               // Config.cfg and everything else the game writes
  bool installed = false;                    // the data came from an installed folder, not the program's own
  std::vector<std::filesystem::path> tried;  // the folders looked at for the data, in order (none with --dir)
};

// The game's first archive: a folder without it holds no game.
inline constexpr const char* kFirstDataFile = "Data\\data.fgg";
// True when dir holds the game's data (its first archive).
bool HoldsGameData(const std::filesystem::path& dir);
// What is wrong with the first archive in dir, in words ("missing", "a
// folder, not a file"); empty when it is there.
std::string DataFileProblem(const std::filesystem::path& dir);

// The pure rule: picks the folders from the candidates. `writable` says
// whether a folder may be written to (tests pass their own).
GameFolders ChooseGameFolders(const FolderCandidates& candidates, bool (*writable)(const std::filesystem::path&));

// The system's answer to "may this process write into dir?".
bool FolderWritable(const std::filesystem::path& dir);

// The per-user save folder: $XDG_DATA_HOME/drainfall when that is an absolute
// path, else $HOME/.local/share/drainfall; "" when neither is known.
std::filesystem::path UserSaveFolder(const std::string& xdgDataHome, const std::string& home);

// The folder the game writes to, set once at start-up ("" = the working directory).
void SetSaveFolder(const std::filesystem::path& dir);
const std::filesystem::path& SaveFolder();
// A file of the save folder by name.
std::filesystem::path SavePath(const std::string& name);
// A settings file the player may add: the save folder's copy when there is
// one, else the data folder's (the working directory).
std::filesystem::path FindSettingsFile(const std::string& name);
// Creates the save folder when it is missing; false (error filled) when that fails.
bool EnsureSaveFolder(std::string* error);

}  // namespace plat

#pragma once
// Builds the whole game folder from assets/: pictures, fonts, particle
// scripts, layouts, sounds, the share screen and the web link. Everything is
// made in memory first; files are written (each replaced atomically) only
// when no step failed, so a broken source never leaves a half-built folder.
#include <filesystem>
#include <ostream>
#include <string>

namespace databuild {

struct BuildOptions {
  std::filesystem::path assets;        // the readable sources
  std::filesystem::path out;           // the game folder
  std::filesystem::path contactSheet;  // empty: no contact sheet
  std::string homeUrl;                 // the publisher's page for play.url; empty: no play.url
  std::filesystem::path license;       // the project's own licence; empty: LICENSE beside assets/
};

// Warnings and errors go to log, one a line. False when anything failed.
bool BuildGameFolder(const BuildOptions& options, std::ostream& log);

// "[InternetShortcut]" text for url; false (error filled) for anything but a
// plain http(s) address, which could otherwise add lines to the file.
bool PlayUrlText(const std::string& url, std::string* text, std::string* error);

}  // namespace databuild

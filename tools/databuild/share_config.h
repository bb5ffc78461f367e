#pragma once
// The closing share screen's file (wdata/config.ini): a full
// screen picture, a button that opens a file of the game folder and the exit
// button, with a count-down before exit is allowed.
#include <optional>
#include <string>

#include "art/art.h"

namespace databuild {

// Picture names config.ini uses; all must be in the book with archive
// "wdata" (they ship as files wdata/<name>.png).
inline constexpr const char* kSharePictures[] = {"share_back", "share_readme",     "share_readme_hover",
                                                 "share_exit", "share_exit_hover", "share_exit_disabled"};

constexpr int kShareCountdownSeconds = 5;

// The text of config.ini, or nothing with *why filled when a picture is
// missing or has a size the screen cannot use; a broken file is never
// produced. openTarget is the game-folder path the first button opens, written
// as the game writes paths ("licenses\\fonts-dosis.txt").
std::optional<std::string> ShareConfigText(const art::ArtBook& book, const std::string& openTarget, std::string* why);

}  // namespace databuild

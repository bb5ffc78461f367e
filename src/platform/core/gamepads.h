#pragma once
// Game controllers through SDL's game controller layer: every pad with a
// mapping (SDL's own, or one from a gamecontrollerdb.txt) reports its
// buttons and axes under SDL's standard names as plat::InputEvent pad events.
#include <filesystem>
#include <string>

namespace plat {

// Starts SDL's game controller subsystem. Pads present now and plugged in
// later arrive as PadAdded events from PollEvents. False with the reason
// when there is no controller support; the game then plays without pads.
bool StartGamepads(std::string* error);
// Closes every open pad and stops the subsystem.
void StopGamepads();
// Adds the mappings of a gamecontrollerdb.txt. The number of mappings read,
// or -1 with *error set when the file cannot be read (lines SDL cannot
// read are skipped).
int LoadPadMappings(const std::filesystem::path& file, std::string* error);
// Pads open now (the game's count; scripted pads are not among them).
int OpenPadCount();

}  // namespace plat

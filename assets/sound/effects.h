#pragma once
// The game's sound effects, synthesised by code.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sound {

using SoundFile = std::pair<std::string, std::vector<std::uint8_t>>;  // file name, bytes

// Every effect file of Sounds/ ("bonus1.wav" ... "check.wav").
std::vector<SoundFile> SynthesiseEffects();

}  // namespace sound

#pragma once
// What the fuzz targets share: a headless device with a canvas and the game's
// pictures (when DRAINFALL_GAME_DIR names a built game folder), a scratch
// folder of this process, and the input as text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"

namespace fuzzkit {

struct Screen {
  plat::Device device;
  std::unique_ptr<plat::Canvas> canvas;
  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<plat::FontSet> fonts;
};

// Made on first use and kept for the whole run. The pictures and fonts come
// from the game folder's archives; without one, a blank "particles" picture
// of 32 x 32 patterns stands in.
Screen& TheScreen();

// The built game folder from DRAINFALL_GAME_DIR, empty when unset.
std::filesystem::path GameDir();

// A folder of this process under the temporary directory, made on first use.
const std::filesystem::path& Scratch();
void WriteBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A finding that is not a crash: prints what and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzzkit

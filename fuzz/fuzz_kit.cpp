/*
 * Sets up what the fuzz targets share: one headless screen, one scratch folder, and a way to end
 * the run with a message. TheScreen and Scratch build their objects in static initializers, so the
 * first call does the work and later calls return the same object. Within TheScreen the device
 * must come up first, because the canvas and the pictures are made from its renderer. Set-up
 * errors go through Fail, so they stop the run just as a finding does.
 */
#include "fuzz_kit.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/archive.h"
#include "platform/render/sdl_image_set.h"

namespace fuzzkit {

namespace fs = std::filesystem;

fs::path GameDir() {
  const char* dir = std::getenv("DRAINFALL_GAME_DIR");
  return dir && *dir ? fs::path(dir) : fs::path();
}

Screen& TheScreen() {
  static Screen* screen = [] {
    // The final 0 keeps a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto* s = new Screen;  // kept to the end of the run
    std::string error;
    // libFuzzer's time-out is a SIGALRM that counts only on the fuzzing
    // thread: threads SDL starts here inherit it blocked, so none swallows it.
    sigset_t alarm, old;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &old);
    const bool up = s->device.Initialize(plat::DeviceOptions{.headless = true}, &error);
    // Only threads started in between keep the block; this one gets its earlier mask back.
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (!up) Fail("device: " + error);
    s->canvas = std::make_unique<plat::Canvas>(s->device.Renderer());
    s->images = std::make_unique<plat::ImageSet>(s->device.Renderer());
    s->fonts = std::make_unique<plat::FontSet>();
    const fs::path game = GameDir();
    if (!game.empty()) {
      for (const char* name : {"Data/data.fgg", "Data/gdata.fgg", "data/data1.fgg"}) {
        plat::Archive archive;
        if (!archive.Open((game / name).string())) Fail(archive.Error());
        if (!s->images->LoadFromArchive(archive, &error)) Fail(error);
        if (!s->fonts->LoadFromArchive(archive, &error)) Fail(error);
      }
    }
    // Also covers archives that load but hold no such picture. 256 / 32 gives 8 x 8 = 64 patterns.
    if (!s->images->Find("particles")) {
      SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(blank, nullptr, 0xFFFFFFFF);
      if (!plat::AddSurface(*s->images, "particles", blank, 32, 32, 0, &error)) Fail(error);
      SDL_FreeSurface(blank);
    }
    return s;
  }();
  return *screen;
}

const fs::path& Scratch() {
  static const fs::path dir = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    fs::path d = fs::temp_directory_path() / ("drainfall_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzzkit

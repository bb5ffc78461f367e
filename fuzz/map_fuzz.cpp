// Level maps: the bytes are read, written back, and built into a level that
// then runs and draws a few seconds of frames.
#include <cstdint>
#include <stdexcept>

#include "fuzz_kit.h"
#include "game/level_controller.h"
#include "game/map_file.h"
#include "particles/particle_manager.h"
#include "support/fake_level_host.h"

// The pictures load once, before the clock of the first input starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzkit::TheScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const game::MapLoadResult loaded = game::LoadMap(bytes);
  if (!loaded.ok()) return 0;
  try {
    // What was read writes back and reads the same.
    const auto again = game::LoadMap(std::span<const std::uint8_t>(game::SaveMap(*loaded.map)));
    if (!again.ok() || !(*again.map == *loaded.map)) fuzzkit::Fail("a map does not survive a write and read");
  } catch (const std::invalid_argument&) {
    fuzzkit::Fail("a loaded map cannot be written back");
  }

  fuzzkit::Screen& screen = fuzzkit::TheScreen();
  fuzzkit::WriteBytes(fuzzkit::Scratch() / "data" / "level1.map", bytes);
  particles::ParticleManager effects(screen.images->Find("particles"));
  testing_support::FakeLevelHost host;
  host.particles = &effects;
  host.held = size % 32;  // some input keys held
  SpriteEngine engine(screen.canvas.get(), screen.images.get());
  {
    LevelController level(engine, host, screen.fonts.get(), fuzzkit::Scratch());
    level.Build(1);
    for (int frame = 0; frame < 90 && !host.finished; ++frame) {
      const float dt = frame % 30 == 29 ? 0.1f : 1.0f / 60;  // now and then a stalled frame
      engine.FreeDead();
      engine.Move(dt);
      level.UpdateLevel(dt);
      level.UpdateAmbient(dt);
      effects.Update(dt);
      level.DrawLevel();
    }
    level.ClearLevel();
  }
  return 0;
}

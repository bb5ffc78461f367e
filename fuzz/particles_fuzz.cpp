// Particle scripts: one 136-byte record (the rest of the input picks frame
// times) spawned, run and drawn for a few seconds of frames.
#include <cstdint>

#include "fuzz_kit.h"
#include "particles/particle_manager.h"
#include "particles/particle_script.h"

// The pictures load once, before the clock of the first input starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzkit::TheScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < particles::ParticleScript::kRecordSize) return 0;
  const auto script =
      particles::ParticleScript::FromBytes(std::span<const std::uint8_t>(data, particles::ParticleScript::kRecordSize));
  fuzzkit::Screen& screen = fuzzkit::TheScreen();
  particles::ParticleManager manager(screen.images->Find("particles"));
  manager.AddScript(script, "fuzz.pss");
  manager.Spawn("fuzz.pss", {400, 300});
  // The game's frame times: 60 a second, capped at 0.1 s after a stall.
  static constexpr float kFrameTimes[] = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.005f, 0.1f, 0.0f, 1.0f / 30, 1.0f / 60};
  const std::uint8_t* extra = data + particles::ParticleScript::kRecordSize;
  const std::size_t extraSize = size - particles::ParticleScript::kRecordSize;
  for (int frame = 0; frame < 180; ++frame) {
    const float dt = extraSize ? kFrameTimes[extra[std::size_t(frame) % extraSize] % 8] : 1.0f / 60;
    if (frame == 60 && extraSize && extra[0] & 1) manager.Spawn("fuzz.pss", {100, 500});
    manager.Update(dt);
    for (int i = 0; i < manager.Count(); ++i)
      if (auto* system = manager.Items(i)) system->Render(*screen.canvas, 0, 0);
  }
  return 0;
}

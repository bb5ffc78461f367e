// What a full particle load costs: 100 systems of 5000 live particles updated
// and drawn on the headless software renderer, per particle, next to a plain
// read-modify-write pass over the same number of particle-sized structs (the
// memory-bandwidth floor an update can't beat).
//   bench_particles [frames] [drawn frames] [scale]
//     defaults: 60 frames updated and packed, 3 drawn in full (the software
//     rasteriser is slow), particles at scale 0.25 (8 x 8 pixels)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "particles/particle_manager.h"
#include "particles/particle_system.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"

using namespace particles;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSystems = TXParticleManager::kMaxSystems;
constexpr int kPerSystem = TXParticleSystem::kDefaultCapacity;
constexpr int kParticles = kSystems * kPerSystem;
constexpr float kDt = 1.0f / 60.0f;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Slow, long-lived particles in every direction, with every kind of push, so
// they stay on screen and none dies while measured.
TParticleScript Busy(float scale) {
  TParticleScript s;
  s.FirstFrame = 0;
  s.LastFrame = -1;
  s.BlendMode = plat::kBlendAdd;
  s.EmitRate = kPerSystem * 20;  // fills the array in the first update of 0.05 s
  s.EmitDuration = 1000;
  s.LifeMin = 500, s.LifeMax = 600;
  s.Spread = 2 * std::numbers::pi_v<float>;
  s.SpeedMin = 5, s.SpeedMax = 40;
  s.GravityMin = 0.5f, s.GravityMax = 1;
  s.RadialMin = -1, s.RadialMax = 1;
  s.TangentialMin = -1, s.TangentialMax = 1;
  s.ScaleStart = scale, s.ScaleMiddle = scale * 1.5f, s.ScaleEnd = scale, s.ScaleVariance = 0.5f;
  s.AngleMiddle = 3, s.AngleVariance = 0.5f;
  s.ColorStart = 0xFF35C8F0, s.ColorMiddle = 0xC0FFFFFF, s.ColorEnd = 0x001478C8;
  s.ColorVariance = 0.3f, s.AlphaVariance = 0.2f;
  s.MiddlePoint = 0.5f;
  return s;
}

// The floor: the same bytes read and written once, touching both ends of each record.
double FloorMsPerPass(std::vector<TParticle>& records, int passes, float* checksum) {
  const auto start = Clock::now();
  for (int k = 0; k < passes; ++k)
    for (TParticle& p : records) {
      p.X += p.VelX * kDt;
      p.Life -= kDt;
    }
  const double ms = Ms(start) / passes;
  for (const TParticle& p : records) *checksum += p.X + p.Life;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const int drawFrames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const float scale = argc > 3 ? float(std::atof(argv[3])) : 0.25f;

  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  plat::Device device;
  std::string error;
  if (!device.Initialize(plat::DeviceOptions{.headless = true}, &error)) {
    std::fprintf(stderr, "bench_particles: %s\n", error.c_str());
    return 1;
  }

  double updateMs = 0, packAndVertexMs = 0, vertexMs = 0, renderMs = 0, floorMs = 0;
  long long submitted = 0;
  float checksum = 0;
  {
    plat::ImageSet images(device.Renderer());
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    if (!images.AddSurface("particles", white, 32, 32, 1, &error)) {
      std::fprintf(stderr, "bench_particles: %s\n", error.c_str());
      return 1;
    }
    SDL_FreeSurface(white);
    plat::Canvas canvas(device.Renderer());
    canvas.SetAntialias(false);

    TXParticleManager manager(images.Find("particles"));
    manager.AddScript(Busy(scale), "busy.pss");
    for (int i = 0; i < kSystems; ++i)
      manager.Spawn("busy.pss", {80.0f + float(i % 10) * 70.0f, 60.0f + float(i / 10) * 50.0f});
    manager.Update(0.05f);  // every system fills its array
    long long live = 0;
    for (int i = 0; i < manager.Count(); ++i) live += manager.Items(i)->ParticleCount;
    if (manager.Count() != kSystems || live != kParticles) {
      std::fprintf(stderr, "bench_particles: expected %d live particles, got %lld\n", kParticles, live);
      return 1;
    }

    auto render = [&](plat::Canvas& onto) {
      device.Clear(plat::kBlack);
      for (int i = 0; i < manager.Count(); ++i) manager.Items(i)->Render(onto, 0, 0);
      device.Present();  // the software renderer draws its queue here
    };
    auto drawAgain = [&](plat::Canvas& onto) {
      for (int i = 0; i < manager.Count(); ++i) {
        const TXParticleSystem& s = *manager.Items(i);
        onto.DrawQuads(s.Image, s.SubmittedQuads(), s.Script.BlendMode);
      }
    };
    // A canvas without a renderer builds its vertices but rasterises nothing:
    // it splits our culling and packing from the canvas and the rasteriser.
    plat::Canvas noRaster(nullptr);

    manager.Update(kDt);  // warm-up: first-use allocations stay out of the figures
    render(canvas);
    render(noRaster);
    drawAgain(noRaster);

    for (int f = 0; f < frames; ++f) {
      auto start = Clock::now();
      manager.Update(kDt);
      updateMs += Ms(start);

      start = Clock::now();
      for (int i = 0; i < manager.Count(); ++i) manager.Items(i)->Render(noRaster, 0, 0);
      packAndVertexMs += Ms(start);
      start = Clock::now();
      drawAgain(noRaster);
      vertexMs += Ms(start);
    }
    for (int f = 0; f < drawFrames; ++f) {
      const auto start = Clock::now();
      render(canvas);
      renderMs += Ms(start);
      for (int i = 0; i < manager.Count(); ++i) submitted += (long long)manager.Items(i)->SubmittedQuads().size();
    }
    for (int i = 0; i < manager.Count(); ++i) checksum += manager.Items(i)->Particles[0].X;

    std::vector<TParticle> records(static_cast<std::size_t>(kParticles));
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = manager.Items(0)->Particles[i % kPerSystem];
    FloorMsPerPass(records, 1, &checksum);  // warm-up
    floorMs = FloorMsPerPass(records, frames, &checksum);
  }

  const double perParticle = 1e6 / double(kParticles);  // ms for every particle -> ns per particle
  const double packMs = packAndVertexMs - vertexMs;
  std::printf("%d systems x %d particles = %d live, TParticle %zu bytes, headless software renderer\n", kSystems,
              kPerSystem, kParticles, sizeof(TParticle));
  std::printf("  update                      : %8.2f ms/frame %8.2f ns/particle  (%d frames)\n",
              updateMs / frames, updateMs / frames * perParticle, frames);
  std::printf("  floor: plain RMW pass       : %8.2f ms/frame %8.2f ns/particle\n", floorMs, floorMs * perParticle);
  std::printf("  update / floor              : %8.2f\n", updateMs / frames / floorMs);
  std::printf("  render: cull + pack (ours)  : %8.2f ms/frame %8.2f ns/particle  (%d frames)\n", packMs / frames,
              packMs / frames * perParticle, frames);
  std::printf("  render: canvas vertex build : %8.2f ms/frame %8.2f ns/particle\n", vertexMs / frames,
              vertexMs / frames * perParticle);
  std::printf("  render in full, scale %.2f  : %8.2f ms/frame %8.2f ns/particle  (%d frames, %lld quads each)\n",
              scale, renderMs / drawFrames, renderMs / drawFrames * perParticle, drawFrames, submitted / drawFrames);
  std::printf("  (checksum %g)\n", double(checksum));
  return 0;
}

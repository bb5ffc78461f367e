// What a full particle load costs: 100 systems of 5000 live particles updated
// and drawn on the headless software renderer, per particle, next to a plain
// read-modify-write pass over as many bytes as the particles' state (the
// memory-bandwidth floor an update can't beat). The update and the floor
// take turns frame by frame, so both see the same machine; the figures are
// medians.
//   bench_particles [frames] [drawn frames] [scale] [--json FILE]
//     defaults: 60 frames updated and packed, 3 drawn in full (the software
//     rasteriser is slow), particles at scale 0.25 (8 x 8 pixels)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench_args.h"
#include "particles/particle_manager.h"
#include "particles/particle_system.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_image_set.h"

using namespace particles;
using bench::Clock;
using bench::Median;
using bench::MsSince;

namespace {

constexpr int kSystems = ParticleManager::kMaxSystems;
constexpr int kPerSystem = ParticleSystem::kDefaultCapacity;
constexpr int kParticles = kSystems * kPerSystem;
constexpr float kDt = 1.0f / 60.0f;

// Slow, long-lived particles in every direction, with every kind of push, so
// they stay on screen and none dies while measured.
ParticleScript Busy(float scale) {
  ParticleScript s;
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

// The floor: every byte of the particles' state read and written once.
double FloorMs(std::vector<float>& bytes) {
  const auto start = Clock::now();
  for (float& f : bytes) f += kDt;
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args args(argc, argv);
  const int frames = args.Int(0, 60);
  const int drawFrames = args.Int(1, 3);
  const float scale = float(args.Real(2, 0.25));

  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  plat::Device device;
  std::string error;
  if (!device.Initialize(plat::DeviceOptions{.headless = true}, &error)) {
    std::fprintf(stderr, "bench_particles: %s\n", error.c_str());
    return 1;
  }

  std::vector<double> updateMs, floorMs, packAndVertexMs, vertexMs, renderMs;
  long long submitted = 0;
  float checksum = 0;
  {
    plat::ImageSet images(device.Renderer());
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    if (!plat::AddSurface(images, "particles", white, 32, 32, 1, &error)) {
      std::fprintf(stderr, "bench_particles: %s\n", error.c_str());
      return 1;
    }
    SDL_FreeSurface(white);
    plat::Canvas canvas(device.Renderer());
    canvas.SetAntialias(false);

    ParticleManager manager(images.Find("particles"));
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
        const ParticleSystem& s = *manager.Items(i);
        onto.DrawQuads(s.Image, s.SubmittedQuads(), s.Script.BlendMode);
      }
    };
    // A canvas without a renderer builds its vertices but rasterises nothing:
    // it splits our culling and packing from the canvas and the rasteriser.
    plat::Canvas noRaster(nullptr);
    std::vector<float> state(std::size_t(kParticles) * (sizeof(Particle) / sizeof(float)), 1.0f);

    manager.Update(kDt);  // warm-up: first-use allocations stay out of the figures
    render(canvas);
    render(noRaster);
    drawAgain(noRaster);
    FloorMs(state);

    for (int f = 0; f < frames; ++f) {
      auto start = Clock::now();
      manager.Update(kDt);
      updateMs.push_back(MsSince(start));
      floorMs.push_back(FloorMs(state));

      start = Clock::now();
      for (int i = 0; i < manager.Count(); ++i) manager.Items(i)->Render(noRaster, 0, 0);
      packAndVertexMs.push_back(MsSince(start));
      start = Clock::now();
      drawAgain(noRaster);
      vertexMs.push_back(MsSince(start));
    }
    for (int f = 0; f < drawFrames; ++f) {
      const auto start = Clock::now();
      render(canvas);
      renderMs.push_back(MsSince(start));
      for (int i = 0; i < manager.Count(); ++i) submitted += (long long)manager.Items(i)->SubmittedQuads().size();
    }
    for (int i = 0; i < manager.Count(); ++i) checksum += manager.Items(i)->ParticleAt(0).X;
    for (std::size_t i = 0; i < state.size(); i += 4096) checksum += state[i];
  }

  const double perParticle = 1e6 / double(kParticles);  // ms for every particle -> ns per particle
  const double update = Median(updateMs), floor = Median(floorMs);
  const double vertex = Median(vertexMs), pack = std::max(0.0, Median(packAndVertexMs) - vertex);
  const double full = Median(renderMs);
  std::printf("%d systems x %d particles = %d live, %zu bytes of state each, headless software renderer\n", kSystems,
              kPerSystem, kParticles, sizeof(Particle));
  std::printf("  update                      : %8.2f ms/frame %8.2f ns/particle  (median of %d frames)\n", update,
              update * perParticle, frames);
  std::printf("  floor: plain RMW pass       : %8.2f ms/frame %8.2f ns/particle\n", floor, floor * perParticle);
  std::printf("  update / floor              : %8.2f\n", update / floor);
  std::printf("  render: cull + pack (ours)  : %8.2f ms/frame %8.2f ns/particle\n", pack, pack * perParticle);
  std::printf("  render: canvas vertex build : %8.2f ms/frame %8.2f ns/particle\n", vertex, vertex * perParticle);
  std::printf("  render in full, scale %.2f  : %8.2f ms/frame %8.2f ns/particle  (%d frames, %lld quads each)\n",
              double(scale), full, full * perParticle, drawFrames, submitted / drawFrames);
  std::printf("  (checksum %g)\n", double(checksum));

  bench::Figures out;
  out.Add("benchmark", "bench_particles");
  out.Add("particles", double(kParticles));
  out.Add("frames", double(frames));
  out.Add("update_ns_per_particle", update * perParticle);
  out.Add("floor_ns_per_particle", floor * perParticle);
  out.Add("update_over_floor", update / floor);
  out.Add("cull_pack_ns_per_particle", pack * perParticle);
  out.Add("vertex_build_ns_per_particle", vertex * perParticle);
  out.Add("render_full_ms", full);
  return out.Write(args.Option("json")) ? 0 : 1;
}

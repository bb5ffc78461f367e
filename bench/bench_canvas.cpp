// How much the canvas costs over raw SDL when drawing many rotated, scaled,
// tinted patterns (a screen full of particles) on the headless software renderer.
//   bench_canvas [frames] [quads]     defaults: 30 frames of 10000 quads
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

// 64x64 picture of four 32x32 patterns, each a soft disc of its own colour.
SDL_Surface* MakeSparks() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  const Argb colours[4] = {0xFFFFFFFF, 0xFF35C8F0, 0xFF1478C8, 0xFFFFD040};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int cell = (y / 32) * 2 + x / 32;
      const float dx = float(x % 32) - 15.5f, dy = float(y % 32) - 15.5f;
      const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 16.0f);
      const Argb c = colours[cell];
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
          (Argb(fade * 255.0f) << 24) | (c & 0xFFFFFF);
    }
  return s;
}

std::vector<Canvas::Quad> MakeQuads(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, Device::kWidth), y(0, Device::kHeight);
  std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>), scale(0.25f, 1.5f);
  std::uniform_int_distribution<int> pattern(0, 3), channel(64, 255);
  std::vector<Canvas::Quad> quads(count);
  for (auto& q : quads)
    q = {x(random), y(random), angle(random), scale(random), pattern(random),
         MakeArgb(channel(random), channel(random), channel(random), channel(random))};
  return quads;
}

template <typename DrawFrame>
double MsPerFrame(Device& device, int frames, DrawFrame draw) {
  device.Clear(kBlack);
  draw();  // warm-up: first-use allocations stay out of the figure
  device.Present();
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    device.Clear(kBlack);
    draw();
    device.Present();  // flushes the software renderer's queue
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;

  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);  // no window is opened; keep SDL from probing a display
  Device device;
  std::string error;
  if (!device.Initialize(DeviceOptions{.headless = true}, &error)) {
    std::fprintf(stderr, "bench_canvas: %s\n", error.c_str());
    return 1;
  }
  double quadsMs = 0, rotateMs = 0, rawMs = 0;
  {
    ImageSet images(device.Renderer());
    SDL_Surface* sparks = MakeSparks();
    if (!images.AddSurface("sparks", sparks, 32, 32, 4, &error)) {
      std::fprintf(stderr, "bench_canvas: %s\n", error.c_str());
      return 1;
    }
    SDL_FreeSurface(sparks);
    const Image* image = images.Find("sparks");
    Canvas canvas(device.Renderer());
    canvas.SetAntialias(false);
    const auto quads = MakeQuads(count);

    quadsMs = MsPerFrame(device, frames, [&] { canvas.DrawQuads(image, quads, kBlendAdd); });
    rotateMs = MsPerFrame(device, frames, [&] {
      for (const auto& q : quads)
        canvas.DrawRotate(image, q.pattern, q.cx, q.cy, q.angle, q.scale, q.color, kBlendAdd);
    });
    // The same pictures through SDL directly: what a hand-written loop would cost.
    SDL_Renderer* renderer = device.Renderer();
    SDL_Texture* texture = image->texture;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    rawMs = MsPerFrame(device, frames, [&] {
      for (const auto& q : quads) {
        const plat::Rect cell = image->PatternRect(q.pattern);
        const SDL_Rect src{cell.x, cell.y, cell.w, cell.h};
        const float w = float(src.w) * q.scale, h = float(src.h) * q.scale;
        const SDL_FRect dest{q.cx - w / 2, q.cy - h / 2, w, h};
        SDL_SetTextureColorMod(texture, RedOf(q.color), GreenOf(q.color), BlueOf(q.color));
        SDL_SetTextureAlphaMod(texture, AlphaOf(q.color));
        SDL_RenderCopyExF(renderer, texture, &src, &dest, double(q.angle) * 180.0 / std::numbers::pi, nullptr,
                          SDL_FLIP_NONE);
      }
    });
  }

  std::printf("%d quads a frame, %d frames, headless software renderer\n", count, frames);
  std::printf("  canvas DrawQuads (one geometry call) : %8.2f ms/frame\n", quadsMs);
  std::printf("  canvas DrawRotate one by one         : %8.2f ms/frame\n", rotateMs);
  std::printf("  raw SDL_RenderCopyExF one by one     : %8.2f ms/frame\n", rawMs);
  std::printf("  ratio DrawQuads / raw                : %8.2f\n", quadsMs / rawMs);
  std::printf("  ratio DrawRotate / raw               : %8.2f\n", rotateMs / rawMs);
  return 0;
}

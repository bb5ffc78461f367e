// Many rotated, scaled, tinted patterns of one picture (a screen full of
// particles) through the canvas, against the two ways raw SDL can draw them:
// one SDL_RenderCopyExF per quad, or all of them in one SDL_RenderGeometry.
// The canvas should cost no more than the faster of the two on the renderer
// it runs on. The ways take turns frame by frame; figures are medians.
//   bench_canvas [frames] [quads] [--renderer software|opengl] [--json FILE]
//                [--smallest S --largest L]   (the quads' scales, default 0.25 to 1.5)
//     defaults: 30 frames of 10000 quads, software (headless); opengl opens a
//     window, so it needs a display (xvfb-run on a machine without one)
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench_args.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_image_set.h"
#include "platform/render/sdl_render.h"

using namespace plat;
using bench::Clock;
using bench::Median;
using bench::MsSince;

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

std::vector<Canvas::Quad> MakeQuads(int count, float smallest, float largest) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, Device::kWidth), y(0, Device::kHeight);
  std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>), scale(smallest, largest);
  std::uniform_int_distribution<int> pattern(0, 3), channel(64, 255);
  std::vector<Canvas::Quad> quads(count);
  for (auto& q : quads)
    q = {x(random),     y(random),       angle(random),
         scale(random), pattern(random), MakeArgb(channel(random), channel(random), channel(random), channel(random))};
  return quads;
}

// One frame drawn and presented; the renderer is made to finish its work
// (a read-back of one pixel waits for a GPU) so the frame is really paid for.
double FrameMs(Device& device, const std::function<void()>& draw) {
  const auto start = Clock::now();
  device.Clear(kBlack);
  draw();
  device.Present();
  SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(plat::SdlOf(device.Renderer()), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args args(argc, argv);
  const int frames = args.Int(0, 30);
  const int count = args.Int(1, 10000);
  const std::string renderer = args.Option("renderer", "software");
  // Scales of the 32 x 32 patterns, drawn evenly between the two.
  const float smallest = float(std::atof(args.Option("smallest", "0.25").c_str()));
  const float largest = float(std::atof(args.Option("largest", "1.5").c_str()));
  if (renderer != "software" && renderer != "opengl") {
    std::fprintf(stderr, "bench_canvas: --renderer takes software or opengl\n");
    return 2;
  }

  DeviceOptions options;
  if (renderer == "software") {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);  // no window is opened; keep SDL from probing a display
    options.headless = true;
  } else {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  }
  Device device;
  std::string error;
  if (!device.Initialize(options, &error)) {
    std::fprintf(stderr, "bench_canvas: %s\n", error.c_str());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(plat::SdlOf(device.Renderer()), &info);
  if (renderer == "opengl" && std::string(info.name) != "opengl") {
    std::fprintf(stderr, "bench_canvas: got the %s renderer, not opengl\n", info.name);
    return 1;
  }

  std::vector<double> canvasMs, oneByOneMs, geometryMs;
  const char* chosen = "";
  {
    ImageSet images(device.Renderer());
    SDL_Surface* sparks = MakeSparks();
    if (!plat::AddSurface(images, "sparks", sparks, 32, 32, 4, &error)) {
      std::fprintf(stderr, "bench_canvas: %s\n", error.c_str());
      return 1;
    }
    SDL_FreeSurface(sparks);
    const Image* image = images.Find("sparks");
    Canvas canvas(device.Renderer());
    canvas.SetAntialias(false);
    chosen = canvas.QuadsOneByOne() ? "one by one" : "one geometry call";
    const auto quads = MakeQuads(count, smallest, largest);

    // The same pictures through SDL directly: what a hand-written loop would cost.
    SDL_Renderer* sdl = plat::SdlOf(device.Renderer());
    SDL_Texture* texture = plat::SdlOf(image->texture);
    auto rawOneByOne = [&] {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      for (const auto& q : quads) {
        const plat::Rect cell = image->PatternRect(q.pattern);
        const SDL_Rect src{cell.x, cell.y, cell.w, cell.h};
        const float w = float(src.w) * q.scale, h = float(src.h) * q.scale;
        const SDL_FRect dest{q.cx - w / 2, q.cy - h / 2, w, h};
        SDL_SetTextureColorMod(texture, RedOf(q.color), GreenOf(q.color), BlueOf(q.color));
        SDL_SetTextureAlphaMod(texture, AlphaOf(q.color));
        SDL_RenderCopyExF(sdl, texture, &src, &dest, double(q.angle) * 180.0 / std::numbers::pi, nullptr,
                          SDL_FLIP_NONE);
      }
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto rawGeometry = [&] {
      vertices.clear();
      indices.clear();
      const float invW = 1.0f / float(image->textureWidth), invH = 1.0f / float(image->textureHeight);
      for (const auto& q : quads) {
        const plat::Rect src = image->PatternRect(q.pattern);
        const float hw = float(src.w) * q.scale * 0.5f, hh = float(src.h) * q.scale * 0.5f;
        const float c = std::cos(q.angle), s = std::sin(q.angle);
        const float u0 = float(src.x) * invW, v0 = float(src.y) * invH;
        const float u1 = float(src.x + src.w) * invW, v1 = float(src.y + src.h) * invH;
        const SDL_Color color{RedOf(q.color), GreenOf(q.color), BlueOf(q.color), AlphaOf(q.color)};
        const float corners[4][4] = {{-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
        const int base = int(vertices.size());
        for (const auto& k : corners)
          vertices.push_back(SDL_Vertex{{q.cx + k[0] * c - k[1] * s, q.cy + k[0] * s + k[1] * c}, color, {k[2], k[3]}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
      }
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_RenderGeometry(sdl, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    };
    auto throughCanvas = [&] { canvas.DrawQuads(image, quads, kBlendAdd); };

    for (auto* draw : {&throughCanvas, &throughCanvas}) FrameMs(device, *draw);  // warm-up
    FrameMs(device, rawOneByOne);
    FrameMs(device, rawGeometry);
    for (int i = 0; i < frames; ++i) {
      canvasMs.push_back(FrameMs(device, throughCanvas));
      oneByOneMs.push_back(FrameMs(device, rawOneByOne));
      geometryMs.push_back(FrameMs(device, rawGeometry));
    }
  }

  const double through = Median(canvasMs), one = Median(oneByOneMs), geometry = Median(geometryMs);
  const double faster = std::min(one, geometry);
  std::printf("%d quads a frame, %d frames, %s renderer (%s)\n", count, frames, info.name,
              renderer == "software" ? "headless" : "window");
  std::printf("  canvas DrawQuads (%s)       : %8.2f ms/frame\n", chosen, through);
  std::printf("  raw SDL_RenderCopyExF one by one     : %8.2f ms/frame\n", one);
  std::printf("  raw SDL_RenderGeometry, one call     : %8.2f ms/frame\n", geometry);
  std::printf("  ratio DrawQuads / raw one by one     : %8.2f\n", through / one);
  std::printf("  ratio DrawQuads / raw geometry       : %8.2f\n", through / geometry);
  std::printf("  ratio DrawQuads / faster raw way     : %8.2f\n", through / faster);

  bench::Figures out;
  out.Add("benchmark", "bench_canvas");
  out.Add("renderer", std::string(info.name));
  out.Add("quads", double(count));
  out.Add("smallest_scale", double(smallest));
  out.Add("largest_scale", double(largest));
  out.Add("frames", double(frames));
  out.Add("canvas_path", std::string(chosen));
  out.Add("canvas_ms", through);
  out.Add("raw_one_by_one_ms", one);
  out.Add("raw_geometry_ms", geometry);
  out.Add("canvas_over_one_by_one", through / one);
  out.Add("canvas_over_geometry", through / geometry);
  out.Add("canvas_over_faster", through / faster);
  return out.Write(args.Option("json")) ? 0 : 1;
}

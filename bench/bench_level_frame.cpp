// One full level frame (update + draw) of the real game, in this process:
// the main window starts headless in the built game folder, shows its logo
// and main menu for a while, then enters the chosen level as the level map's
// start button does; the plumber walks right and sprays. Every frame of the
// level is timed alone; the figures are medians. The fixed frame clock keeps
// the run repeatable; the seed is fixed too.
//   bench_level_frame [level] [frames] [--renderer software|opengl] [--json FILE]
//                     [--screenshot PNG]   (the last frame, to see what was measured)
//                     [--quads one|call]   (particles one copy at a time or in one call)
//                     [--raster own|sdl|both]  (software renderer: our own loops draw
//                                         pictures and quads, or SDL does; both takes
//                                         turns frame by frame and prints each)
//                     [--loops vector|plain|both]  (our loops with vector instructions
//                                         or without; both takes turns as above)
//     defaults: level 16, 600 frames, software (headless); opengl draws in a
//     window (needs a display: xvfb-run on a machine without one)
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_args.h"
#include "platform/core/events.h"
#include "platform/core/system.h"
#include "platform/render/canvas_raster.h"
#include "platform/render/sdl_render.h"
#include "screens/screen_state.h"

int main(int argc, char** argv) {
  const bench::Args args(argc, argv);
  const int level = std::clamp(args.Int(0, 16), 1, 16);
  const int frames = args.Int(1, 600, 10);
  const std::string renderer = args.Option("renderer", "software");
  if (renderer != "software" && renderer != "opengl") {
    std::fprintf(stderr, "bench_level_frame: --renderer takes software or opengl\n");
    return 2;
  }
  const bool headless = renderer == "software";
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  else SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  plat::UseFixedClock();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0 || chdir(DRAINFALL_GAME_DIR) != 0) {
    std::fprintf(stderr, "bench_level_frame: cannot start SDL in %s\n", DRAINFALL_GAME_DIR);
    return 1;
  }
  constexpr std::uint32_t kFrameMs = 16;
  std::vector<double> frameMs, cpuMs, sdlFrameMs, sdlCpuMs;
  std::string rendererName, other;
  long peakKb = 0;
  {
    App app;
    StartOptions start;
    start.headless = headless;
    start.seed = 1;
    if (!app.Start(start)) {
      std::fprintf(stderr, "bench_level_frame: the game did not start\n");
      return 1;
    }
    // --quads one|call forces the canvas's way of drawing particles, to compare.
    const std::string quads = args.Option("quads");
    if (!quads.empty()) app.Canvas().SetQuadsOneByOne(quads == "one");
    const std::string raster = args.Option("raster", "own");
    const std::string loops = args.Option("loops", "vector");
    const bool sdlTurns = raster == "both", loopTurns = loops == "both";
    if (sdlTurns && loopTurns) {
      std::fprintf(stderr, "bench_level_frame: --raster both and --loops both do not go together\n");
      return 2;
    }
    const bool turns = sdlTurns || loopTurns;
    other = sdlTurns ? "SDL alone" : "the plain loops";
    app.Canvas().SetOwnRaster(raster != "sdl");
    plat::raster::UseVectorLoops(loops != "plain");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(plat::SdlOf(app.Device().Renderer()), &info);
    rendererName = info.name;
    auto frame = [&] {
      plat::AdvanceFixedClock(kFrameMs);
      app.RunSlowTimer();
      app.RunFrame();
    };
    for (int i = 0; i < 400; ++i) frame();  // the logo, then the main menu
    app.Session().LevelNumber = level;
    app.Session().Difficulty = 0;
    app.SetLives(10);
    app.Menu().EnterState(ScreenState::Playing);
    for (int i = 0; i < 150; ++i) frame();  // the level's start, the plumber lands
    for (int key : {39, 32}) {              // walk right, spray
      plat::InputEvent down;
      down.type = plat::InputEvent::Type::KeyDown;
      down.key = key;
      app.HandleEvent(down);
    }
    // Wall time, and the processor time of this thread (which draws too): on a
    // busy machine the second is the steadier figure.
    auto threadMs = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (int i = 0; i < frames; ++i) {
      // Taking turns, the odd frames are SDL's (or the plain loops'): both
      // see the same load.
      const bool sdl = turns && i % 2 == 1;
      if (sdlTurns) app.Canvas().SetOwnRaster(!sdl);
      if (loopTurns) plat::raster::UseVectorLoops(!sdl);
      const auto t = bench::Clock::now();
      const double c = threadMs();
      frame();
      (sdl ? sdlCpuMs : cpuMs).push_back(threadMs() - c);
      (sdl ? sdlFrameMs : frameMs).push_back(bench::MsSince(t));
    }
    const std::string shot = args.Option("screenshot");
    std::string error;
    if (!shot.empty() && !app.Device().SaveScreenshot(shot, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakKb = usage.ru_maxrss;
  }
  SDL_Quit();

  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  const double median = bench::Median(frameMs), p90 = sorted[sorted.size() * 9 / 10];
  const double cpu = bench::Median(cpuMs);
  std::printf(
      "level %d frame, %s renderer (%s), %d frames: median %.3f ms wall (90th percentile %.3f ms), "
      "%.3f ms processor; peak %.1f MB\n",
      level, rendererName.c_str(), headless ? "headless" : "window", int(frameMs.size()), median, p90, cpu,
      double(peakKb) / 1024);
  const double sdlMedian = bench::Median(sdlFrameMs), sdlCpu = bench::Median(sdlCpuMs);
  if (!sdlCpuMs.empty())
    std::printf(
        "  the same frames drawn by %s (%d, in turns): median %.3f ms wall, %.3f ms processor; "
        "ratio %.2f\n",
        other.c_str(), int(sdlFrameMs.size()), sdlMedian, sdlCpu, sdlCpu > 0 ? cpu / sdlCpu : 0.0);
  bench::Figures out;
  out.Add("benchmark", "bench_level_frame");
  out.Add("level", double(level));
  out.Add("renderer", rendererName);
  out.Add("frames", double(frames));
  out.Add("frame_median_ms", median);
  out.Add("frame_p90_ms", p90);
  out.Add("frame_cpu_median_ms", cpu);
  out.Add("peak_rss_mb", double(peakKb) / 1024);
  if (!sdlCpuMs.empty()) {
    const std::string key = other == "SDL alone" ? "sdl" : "plain_loops";
    out.Add(key + "_frame_median_ms", sdlMedian);
    out.Add(key + "_frame_cpu_median_ms", sdlCpu);
  }
  return out.Write(args.Option("json")) ? 0 : 1;
}

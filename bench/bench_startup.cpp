// Start-up time: from launching the program to its first frame with every
// archive loaded (headless, so no window manager or audio device counts),
// then where it goes: the same loading steps the game takes before its first
// frame, timed one by one in this process, and the program started only to
// print its help (loading the program and its libraries).
//   bench_startup [runs] [--json FILE]      default 10 runs; figures are medians
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_args.h"
#include "particles/particle_manager.h"
#include "platform/core/archive.h"
#include "platform/gui/gui.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "platform/sound/sound_system.h"

namespace fs = std::filesystem;

namespace {

// Launches the game once and returns the wall time in milliseconds from before fork() until the
// child has been reaped, so process exit counts too. Any option other than "--help" selects a
// headless run of one frame; the string itself is not passed on. A result of -1 means the run gave
// no usable time.
double RunMs(const std::string& game, const char* option) {
  const auto start = bench::Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only the help goes to the terminal; the game's own log stays quiet.
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    if (std::string(option) == "--help") execl(game.c_str(), game.c_str(), "--help", static_cast<char*>(nullptr));
    else execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", static_cast<char*>(nullptr));
    // Reached only when execl fails, since a successful exec never returns. _exit leaves without
    // running the parent's exit handlers or flushing its copied stdio buffers, and the non-zero
    // status makes the parent return -1.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal counts as a failure, as does any non-zero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return bench::MsSince(start);
}

// The loading steps before the first frame, in the game's order.
struct Phases {
  std::vector<double> sdl, archives, pictures, fonts, layouts, sound, particles, firstPictures, everyPicture;
};

// Runs the loading steps in this process and adds one sample per step to the vectors in out. Once
// SDL_Init has succeeded every lap is recorded, even after a failed step, so the vectors stay
// equally long; the false result tells the caller to drop the run.
bool LoadOnce(const fs::path& dir, Phases& out) {
  const auto start = bench::Clock::now();
  // Each lap stores the time since the previous one: laps at 5 ms and 12 ms after the start record
  // 5 and 7. Work placed between two laps is therefore charged to the later one.
  auto lap = [&, last = start](std::vector<double>& into) mutable {
    const auto now = bench::Clock::now();
    into.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
  bool ok = true;
  {
    // The inner block destroys the device, pictures and other SDL users before SDL_Quit below.
    plat::Device device;
    std::string error;
    ok = device.Initialize(plat::DeviceOptions{.headless = true}, &error);
    lap(out.sdl);
    plat::Archive data, gdata, data1, gfx;
    ok = ok && data.Open((dir / "Data/data.fgg").string()) && gdata.Open((dir / "Data/gdata.fgg").string()) &&
         data1.Open((dir / "data/data1.fgg").string()) && gfx.Open((dir / "Data/gfx.fgg").string());
    lap(out.archives);
    plat::ImageSet images(device.Renderer());
    plat::FontSet fonts;
    // Once ok is false the short circuit skips the remaining guarded loads, so a later loader
    // cannot overwrite the first error text.
    for (const plat::Archive* a : {&data, &gdata, &data1}) ok = ok && images.LoadFromArchive(*a, &error);
    lap(out.pictures);
    for (const plat::Archive* a : {&data, &gdata, &data1}) ok = ok && fonts.LoadFromArchive(*a, &error);
    lap(out.fonts);
    plat::gui::GuiRoot gui;
    ok = ok && gui.LoadFromArchive(gfx, &error);
    lap(out.layouts);
    plat::SoundSystem sound;  // headless: no device, the files are only checked
    for (const auto& entry : fs::directory_iterator(dir / "Sounds")) {
      if (entry.path().extension() == ".wav") sound.LoadEffect(entry.path().string());
      if (entry.path().extension() == ".xm") sound.LoadMusic(entry.path().string());
    }
    lap(out.sound);
    // Two managers are filled, so the scripts in gdata are read twice and this step's time covers
    // both reads.
    particles::ParticleManager manager(images.Find("particles")), level(images.Find("particles"));
    manager.LoadScripts(data);
    manager.LoadScripts(gdata);
    level.LoadScripts(gdata);
    lap(out.particles);
    // What the logo screen shows first.
    for (const char* name : {"logo", "cursor"}) images.Find(name);
    lap(out.firstPictures);
    // Taken after the first-picture lap, so this cost stays out of the steps that lead up to the
    // first frame.
    for (int i = 0; i < images.Count(); ++i) images.At(i);
    lap(out.everyPicture);
    if (!ok) std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
  }
  SDL_Quit();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args args(argc, argv);
  const int runs = args.Int(0, 10);
  const fs::path dir = DRAINFALL_GAME_DIR;
  const std::string game = (dir / "drainfall").string();

  std::vector<double> total, program;
  Phases phases;
  for (int i = 0; i < runs; ++i) {
    const double ms = RunMs(game, "--headless");
    const double help = RunMs(game, "--help");
    if (ms < 0 || help < 0) {
      std::fprintf(stderr, "the game did not start cleanly\n");
      return 1;
    }
    total.push_back(ms);
    program.push_back(help);
    // Each round takes one full start, one help run and one in-process load, which spreads slow
    // spells of the machine over all three. One failure ends the benchmark with no figures
    // written.
    if (!LoadOnce(dir, phases)) return 1;
  }
  using bench::Median;
  std::printf("start-up to the first frame (headless, %d runs): median %.1f ms, best %.1f ms, worst %.1f ms\n", runs,
              Median(total), *std::min_element(total.begin(), total.end()),
              *std::max_element(total.begin(), total.end()));
  struct Row {
    const char* name;
    const char* key;
    double ms;
  } rows[] = {
      {"program and libraries loaded (--help)", "program_ms", Median(program)},
      {"SDL and the headless device", "sdl_device_ms", Median(phases.sdl)},
      {"archives opened", "archives_ms", Median(phases.archives)},
      {"picture lists read", "pictures_ms", Median(phases.pictures)},
      {"fonts", "fonts_ms", Median(phases.fonts)},
      {"screen layouts", "layouts_ms", Median(phases.layouts)},
      {"sound and music files", "sound_ms", Median(phases.sound)},
      {"particle scripts", "particles_ms", Median(phases.particles)},
      {"pictures of the first screen decoded", "first_pictures_ms", Median(phases.firstPictures)},
  };
  std::printf("  the steps, each timed alone (medians):\n");
  double sum = 0;
  for (const Row& r : rows) {
    std::printf("    %-40s %7.1f ms\n", r.name, r.ms);
    sum += r.ms;
  }
  // This is a difference of medians, not a measured time. Medians do not add up: steps of 1, 2, 9
  // ms and 9, 2, 1 ms over three runs have medians summing to 4, while the run totals 10, 4, 10
  // have median 10. Noise can even push the rest below zero.
  std::printf("    %-40s %7.1f ms\n", "rest (screens, first frame, exit)", Median(total) - sum);
  std::printf("  every other picture, decoded when first shown: %.1f ms in all\n", Median(phases.everyPicture));

  bench::Figures out;
  out.Add("benchmark", "bench_startup");
  out.Add("runs", double(runs));
  out.Add("startup_median_ms", Median(total));
  for (const Row& r : rows) out.Add(r.key, r.ms);
  out.Add("rest_ms", Median(total) - sum);
  out.Add("every_other_picture_ms", Median(phases.everyPicture));
  return out.Write(args.Option("json")) ? 0 : 1;
}

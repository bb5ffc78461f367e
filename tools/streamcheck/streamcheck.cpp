// streamcheck --sound FILE.wav --out OUT.wav [--held SECONDS]
//
// Plays an effect the way the game plays a held water stream: stopped and
// started again every 1/60 s on the game's own sound system (SDL_mixer), with
// the mixer writing to SDL's "disk" driver. The mixed output is taken after
// the mixer (post-mix), written to OUT.wav and measured over the held part:
//   level dips: the quietest 1 ms window against the median one;
//   clicks: the largest 1 ms energy of the sample-to-sample difference
//           (where a jump or tick shows) against its median.
// A steady spray has no deep dips and no click far above the median.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/sound_system.h"

namespace {

std::mutex g_lock;
std::vector<std::int16_t> g_out;  // left channel of the mix, filled on the mixer's thread

std::size_t MixedSoFar() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_out.size();
}

void PostMix(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> hold(g_lock);
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  for (int i = 0; i + 1 < len / 2; i += 2) g_out.push_back(s[i]);
}

void Put32(std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  Put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, 44100);
  Put32(f, 88200);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return bool(f);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string sound, out;
  double held = 2.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--sound") sound = argv[i + 1];
    else if (key == "--out") out = argv[i + 1];
    else if (key == "--held") held = std::atof(argv[i + 1]);
  }
  if (sound.empty() || out.empty() || !(held > 0.2 && held < 60)) {
    std::fprintf(stderr, "usage: streamcheck --sound FILE.wav --out OUT.wav [--held SECONDS]\n");
    return 2;
  }
  // The disk driver runs the real mixer at the device's pace with no device.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  plat::SoundSystem system;
  if (!system.Init()) {
    std::fprintf(stderr, "streamcheck: no mixer: %s\n", SDL_GetError());
    return 1;
  }
  const int effect = system.LoadEffect(sound);
  if (effect < 0) {
    std::fprintf(stderr, "streamcheck: %s: cannot load\n", sound.c_str());
    return 1;
  }
  Mix_SetPostMix(PostMix, nullptr);
  SDL_Delay(100);  // let the first silent buffers pass
  const std::size_t start = MixedSoFar();

  // Held: what the sound bank does for a playing effect, every frame.
  const Uint64 freq = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
  int voice = -1;
  for (int frame = 0; frame < int(held * 60); ++frame) {
    if (voice >= 0) system.StopVoice(voice);
    voice = system.PlayEffect(effect);
    const Uint64 next = t0 + Uint64((frame + 1) * double(freq) / 60.0);
    while (SDL_GetPerformanceCounter() < next) SDL_Delay(1);
  }
  const std::size_t heldEnd = MixedSoFar();
  SDL_Delay(800);  // let go: the last start plays out
  Mix_SetPostMix(nullptr, nullptr);
  system.Shutdown();

  std::vector<std::int16_t> mix(g_out.begin() + std::ptrdiff_t(std::min(start, g_out.size())), g_out.end());
  if (!WriteWav(out, mix)) {
    std::fprintf(stderr, "streamcheck: %s: cannot write\n", out.c_str());
    return 1;
  }

  // Measure the held part, leaving out its first and last 100 ms.
  constexpr int kWindow = 44;  // 1 ms
  const std::size_t from = 4410, to = heldEnd > start + 4410 ? heldEnd - start - 4410 : 0;
  std::vector<double> level, edge;
  for (std::size_t w = from; w + kWindow <= std::min(to, mix.size()); w += kWindow) {
    double e = 0, d = 0;
    for (std::size_t i = w; i < w + kWindow; ++i) {
      e += double(mix[i]) * mix[i];
      const double diff = double(mix[i]) - mix[i - 1];
      d += diff * diff;
    }
    level.push_back(std::sqrt(e / kWindow));
    edge.push_back(std::sqrt(d / kWindow));
  }
  if (level.empty()) {
    std::fprintf(stderr, "streamcheck: nothing was mixed (is the disk driver there?)\n");
    return 1;
  }
  const double medLevel = Median(level), medEdge = Median(edge);
  const double minLevel = *std::min_element(level.begin(), level.end());
  const double maxEdge = *std::max_element(edge.begin(), edge.end());
  std::printf("%s: held %.2f s, %zu windows of 1 ms\n", sound.c_str(), held, level.size());
  std::printf("  level: median %.0f, quietest %.0f (%.1f dB)\n", medLevel, minLevel,
              20 * std::log10(std::max(minLevel, 1.0) / std::max(medLevel, 1.0)));
  std::printf("  clicks: difference median %.0f, largest %.0f (+%.1f dB)\n", medEdge, maxEdge,
              20 * std::log10(std::max(maxEdge, 1.0) / std::max(medEdge, 1.0)));
  return 0;
}

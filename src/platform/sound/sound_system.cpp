#include "platform/sound/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace plat {

namespace {

constexpr int kRate = 44100;
constexpr int kVoices = 64;

// The game speaks 0..255; SDL_mixer wants 0..128.
int MixerVolume(int volume) {
  volume = std::clamp(volume, 0, 255);
  return static_cast<int>(std::lround(volume * static_cast<double>(MIX_MAX_VOLUME) / 255.0));
}

// Without a device the mixer cannot decode, so a silent bank only checks
// that the file is there and readable (and, for effects, a WAV SDL can parse).
bool ReadableFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

// A sound that cannot be loaded is left out (and is then silent); the log says why.
int Skipped(const std::string& name, const std::string& why) {
  std::error_code ec;
  if (std::filesystem::exists(ResolvePath(name), ec))
    Log(LogLevel::Warning, name + ": not loaded (" + why + "); it stays silent");
  return -1;
}

bool ParsesAsWav(const std::filesystem::path& path) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(Utf8Path(path).c_str(), &format, &buffer, &length)) return false;
  SDL_FreeWAV(buffer);
  return true;
}

}  // namespace

struct SoundSystem::Loaded {
  struct Music {
    Mix_Music* music = nullptr;
    int volume = 255;
    bool looping = false;
  };
  std::vector<Mix_Chunk*> effects;
  std::vector<Music> music;
};

SoundSystem::SoundSystem() : loaded_(std::make_unique<Loaded>()) {}

SoundSystem::~SoundSystem() { Shutdown(); }

bool SoundSystem::Init() {
  if (open_) return true;
  // Sound is a nicety: every failure below leaves the game running silent.
  if (!initedSdl_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SDL_Log("Sound off: %s", SDL_GetError());
      return false;
    }
    initedSdl_ = true;
  }
  // XM modules come through the MOD decoder.
  if ((Mix_Init(MIX_INIT_MOD) & MIX_INIT_MOD) == 0) {
    SDL_Log("Sound off: no module decoder (%s)", Mix_GetError());
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_Log("Sound off: %s", Mix_GetError());
    return false;
  }
  if (Mix_AllocateChannels(kVoices) != kVoices) {
    SDL_Log("Sound off: could not get %d voices", kVoices);
    Mix_CloseAudio();
    return false;
  }
  open_ = true;
  return true;
}

void SoundSystem::Shutdown() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  // Chunks and modules must go before the device closes.
  for (Mix_Chunk* chunk : loaded_->effects)
    if (chunk) Mix_FreeChunk(chunk);
  for (Loaded::Music& m : loaded_->music)
    if (m.music) Mix_FreeMusic(m.music);
  loaded_->effects.clear();
  loaded_->music.clear();
  current_ = -1;
  if (open_) Mix_CloseAudio();
  open_ = false;
  if (initedSdl_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSdl_ = false;
  }
}

int SoundSystem::LoadEffect(const std::string& name) {
  const std::filesystem::path path = ResolvePath(name);
  Mix_Chunk* chunk = nullptr;
  // The mixer is handed regular files only, device or not: what it does with
  // a folder is its own affair (SDL_mixer crashed on one).
  if (!ReadableFile(path)) return Skipped(name, "not a readable file");
  if (open_) {
    chunk = Mix_LoadWAV(Utf8Path(path).c_str());
    if (!chunk) return Skipped(name, Mix_GetError());
  } else if (!ParsesAsWav(path)) {
    return Skipped(name, SDL_GetError());
  }
  // A null entry stands for an effect that exists but cannot sound here.
  loaded_->effects.push_back(chunk);
  return static_cast<int>(loaded_->effects.size()) - 1;
}

int SoundSystem::PlayEffect(int effect) {
  if (!open_ || effect < 0 || effect >= static_cast<int>(loaded_->effects.size())) return -1;
  Mix_Chunk* chunk = loaded_->effects[effect];
  if (!chunk) return -1;
  const int voice = Mix_PlayChannel(-1, chunk, 0);
  // A reused voice would otherwise keep the volume of its last effect.
  if (voice >= 0) Mix_Volume(voice, MIX_MAX_VOLUME);
  return voice;
}

// Every voice call guards against -1: SDL_mixer reads it as "all voices".
void SoundSystem::StopVoice(int voice) {
  if (open_ && voice >= 0 && voice < kVoices) Mix_HaltChannel(voice);
}

void SoundSystem::SetVoiceVolume(int voice, int volume) {
  if (open_ && voice >= 0 && voice < kVoices) Mix_Volume(voice, MixerVolume(volume));
}

bool SoundSystem::VoicePlaying(int voice) const {
  return open_ && voice >= 0 && voice < kVoices && Mix_Playing(voice) != 0;
}

int SoundSystem::LoadMusic(const std::string& name) {
  const std::filesystem::path path = ResolvePath(name);
  Mix_Music* music = nullptr;
  if (!ReadableFile(path)) return Skipped(name, "not a readable file");
  if (open_) {
    music = Mix_LoadMUS(Utf8Path(path).c_str());
    if (!music) return Skipped(name, Mix_GetError());
  }
  loaded_->music.push_back(Loaded::Music{music, 255, false});
  return static_cast<int>(loaded_->music.size()) - 1;
}

void SoundSystem::PlayMusic(int music) {
  if (!open_ || music < 0 || music >= static_cast<int>(loaded_->music.size())) return;
  const Loaded::Music& m = loaded_->music[music];
  if (!m.music) return;
  // Set first so the module does not start loud for a moment.
  Mix_VolumeMusic(MixerVolume(m.volume));
  if (Mix_PlayMusic(m.music, m.looping ? -1 : 0) == 0) {
    current_ = music;
  } else {
    SDL_Log("Music did not start: %s", Mix_GetError());
    current_ = -1;
  }
}

void SoundSystem::StopMusic(int music) {
  if (!open_ || music < 0 || music != current_) return;
  Mix_HaltMusic();
  current_ = -1;
}

// SDL_mixer fixes the loop count when a module starts, so this applies from
// the module's next start.
void SoundSystem::SetMusicLooping(int music, bool looping) {
  if (music < 0 || music >= static_cast<int>(loaded_->music.size())) return;
  loaded_->music[music].looping = looping;
}

void SoundSystem::SetMusicVolume(int music, int volume) {
  if (music < 0 || music >= static_cast<int>(loaded_->music.size())) return;
  loaded_->music[music].volume = std::clamp(volume, 0, 255);
  if (open_ && music == current_) Mix_VolumeMusic(MixerVolume(loaded_->music[music].volume));
}

bool SoundSystem::MusicPlaying(int music) const {
  return open_ && music >= 0 && music == current_ && Mix_PlayingMusic() != 0;
}

}  // namespace plat

#pragma once
// Sound effects and music on SDL_mixer. Without an audio device (or under the
// dummy driver) everything still works and simply stays silent.
#include <memory>
#include <string>

namespace plat {

class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // 44 100 Hz, 64 voices. Returns whether audio came up; the game goes on either way.
  bool Init();
  void Shutdown();
  bool Available() const { return open_; }

  // Effects (.wav). LoadEffect returns a handle or -1 (missing file, bad data).
  // Loading works even without a device, so the bank looks the same everywhere.
  int LoadEffect(const std::string& name);
  // Starts an effect from its beginning on a free voice; returns the voice or -1.
  int PlayEffect(int effect);
  void StopVoice(int voice);
  void SetVoiceVolume(int voice, int volume);  // 0..255
  bool VoicePlaying(int voice) const;

  // Music modules (.xm). SDL_mixer plays one at a time: playing one stops the other.
  int LoadMusic(const std::string& name);  // handle or -1
  void PlayMusic(int music);               // from its beginning, looping when set
  void StopMusic(int music);               // harmless when it is not playing
  void SetMusicLooping(int music, bool looping);
  void SetMusicVolume(int music, int volume);  // 0..255, kept per module
  bool MusicPlaying(int music) const;

 private:
  struct Loaded;  // the mixer's effects and modules
  bool open_ = false;
  bool initedSdl_ = false;
  std::unique_ptr<Loaded> loaded_;
  int current_ = -1;  // the module playing now
};

}  // namespace plat

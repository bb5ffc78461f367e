#pragma once
// The game's sound effects by name, one voice each, and its three music
// modules (menus, game, the end of a game).
#include <string>
#include <vector>

#include "platform/sound/sound_system.h"

struct Song {
  int Stream = -1;   // the loaded effect
  int Channel = -1;  // voice of the last start, -1 after a stop
  bool Playing = false;
  std::string Name;
};

class SoundBank {
 public:
  explicit SoundBank(plat::SoundSystem& sound) : sound_(sound) {}

  int SoundCount = 0;
  std::vector<Song> Sounds;
  int Music1 = -1, Music2 = -1, Music3 = -1;

  // The 27 effects of Sounds/, in their fixed order.
  void LoadSounds();
  // Adds one effect when its file exists and loads.
  void AddSound(const std::string& file, const std::string& name);
  // Plays an effect from its start (restarting it when it still sounds);
  // unknown names are silent.
  void PlaySound(const std::string& name, int effectsVolume);

  void LoadMusic(int volume);
  void StopMusic(int music) { sound_.StopMusic(music); }
  void PlayMusic(int music) { sound_.PlayMusic(music); }
  void SetMusicVolume(int volume);

 private:
  plat::SoundSystem& sound_;
};

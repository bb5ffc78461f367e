/*
 * Loads the game's effects and music and plays the effects by name. LoadSounds fills Sounds from
 * the bonus table and then from kEffects, one AddSound a file; PlaySound looks a name up there and
 * keeps the voice it got for the next start. Entries below SoundCount are in use, and those above
 * it are blank spares.
 */
#include "screens/sound_bank.h"

#include "common/bonus_kinds.h"
#include "platform/core/paths.h"

namespace {
struct EffectFile {
  const char* name;
  const char* file;
};
// Callers use the name; several files carry another one. The bonuses' sounds
// come first, from their table.
constexpr EffectFile kEffects[] = {
    {"gameover", "Sounds/gameover.wav"},
    {"startlevel", "Sounds/startlevel.wav"},
    {"stagecomplete", "Sounds/stagecomplete.wav"},
    {"fireoff", "Sounds/fireoff.wav"},
    {"monster_dead", "Sounds/die.wav"},
    {"bite", "Sounds/bite.wav"},
    {"clap", "Sounds/clap.wav"},
    {"booble", "Sounds/booble.wav"},
    {"tube", "Sounds/tube.wav"},
    {"jump", "Sounds/jump.wav"},
    {"dead", "Sounds/dead.wav"},
    {"fire1", "Sounds/fire1.wav"},
    {"fire_big", "Sounds/fire_big.wav"},
    {"fire_long", "Sounds/fire_long.wav"},
    {"fire2", "Sounds/fire2.wav"},
    {"check", "Sounds/check.wav"},
};
}  // namespace

void SoundBank::LoadSounds() {
  Sounds.resize(32);
  for (const kinds::BonusKind& bonus : kinds::kBonusKinds)
    AddSound("Sounds/" + std::string(bonus.soundFile), kinds::BonusSoundName(bonus.number));
  for (const auto& e : kEffects) AddSound(e.file, e.name);
}

// A file that is missing or fails to load takes no entry, so later effects move up and an index
// into Sounds is not an index into the tables.
void SoundBank::AddSound(const std::string& file, const std::string& name) {
  if (!plat::FileExists(file)) return;
  const int stream = sound_.LoadEffect(file);
  if (stream < 0) return;
  ++SoundCount;
  // The 33rd effect turns 32 slots into 37. The reference below is taken afterwards, as a resize
  // can move the entries.
  if (int(Sounds.size()) < SoundCount) Sounds.resize(SoundCount + 4);
  Song& s = Sounds[SoundCount - 1];
  s.Stream = stream;
  s.Channel = -1;
  s.Playing = false;
  s.Name = name;
}

void SoundBank::PlaySound(const std::string& name, int effectsVolume) {
  // Searched from the end: of two entries with one name, the later one plays.
  for (int i = SoundCount - 1; i >= 0; --i) {
    Song& s = Sounds[i];
    if (s.Name != name) continue;
    // One voice an effect: playing it again starts it over.
    if (s.Playing) {
      sound_.StopVoice(s.Channel);
      s.Channel = -1;
      s.Playing = false;
    }
    s.Channel = sound_.PlayEffect(s.Stream);
    // Without a voice the entry stays stopped, so the next start has none to stop.
    s.Playing = s.Channel >= 0;
    sound_.SetVoiceVolume(s.Channel, effectsVolume);
    return;
  }
}

void SoundBank::LoadMusic(int volume) {
  Music1 = sound_.LoadMusic("Sounds/1.xm");
  Music2 = sound_.LoadMusic("Sounds/2.xm");
  Music3 = sound_.LoadMusic("Sounds/3.xm");
  for (int m : {Music1, Music2, Music3}) {
    sound_.SetMusicVolume(m, volume);
    sound_.SetMusicLooping(m, true);
  }
}

void SoundBank::SetMusicVolume(int volume) {
  for (int m : {Music1, Music2, Music3}) sound_.SetMusicVolume(m, volume);
}

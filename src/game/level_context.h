#pragma once
// What the level's own objects (pipes, prompts, bubbles) need from the running
// level. The level controller implements it; tests use a small fake, so a
// pipe can be exercised without a character, a map or a window.
#include <string>

#include "game/sound_sink.h"
#include "sprites/sprite.h"

namespace particles {
class ParticleManager;
}

class Pipe;

class LevelContext : public virtual SoundSink {
 public:
  virtual ~LevelContext() = default;

  // The list of pipes that still leak.
  virtual void RemovePipe(Pipe* pipe) = 0;
  virtual int PipeCount() const = 0;

  // The map's background name; its first character picks the leak and
  // bubble pictures.
  virtual std::string Background() const = 0;
  // The level's own effects (leaks) and the window's effects drawn over all.
  virtual particles::ParticleManager* OwnParticles() = 0;
  virtual particles::ParticleManager* GlobalParticles() = 0;
  // The window's "board cleared" flag: ambience stops.
  virtual bool BoardCleared() const = 0;

  // The last leaking pipe was just repaired: the level is won.
  virtual void AllPipesRepaired() = 0;
  // The first-level hint is due (the player reached a pipe with a prompt).
  virtual void ShowHowToPlay() = 0;

  // The character as a pipe sees it: its box and jump state (null when
  // there is none), whether it repairs, and the pipe it stands at.
  virtual const JumpingSprite* Character() const = 0;
  virtual bool CharacterRepairing() const = 0;
  virtual Pipe* CharacterPipe() const = 0;
  virtual void SetCharacterPipe(Pipe* pipe) = 0;
};

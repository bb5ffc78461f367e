#pragma once
// Where the game's sound effects go, whichever way a caller reaches the
// application: the level's objects, the character, the level and the screens
// all play through this one interface (their hosts derive from it). The
// application plays into its sound bank; tests record the names.
#include <string>

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // An effect by name ("jump", "bonus3"); restarts it when it is still playing.
  virtual void PlaySound(const std::string& name) = 0;
};

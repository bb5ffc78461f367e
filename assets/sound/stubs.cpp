// Placeholder until the synthesiser lands; remove when effects.cpp and music.cpp exist.
#include "sound/effects.h"
#include "sound/music.h"

namespace sound {
std::vector<SoundFile> SynthesiseEffects() { return {}; }
std::vector<SoundFile> ComposeMusic() { return {}; }
}  // namespace sound

// Placeholder until the drawings land; remove when the art files define these.
#include "art/art.h"

namespace art {
void DrawMenuArt(ArtBook&) {}
void DrawEffectArt(ArtBook&) {}
void DrawAllArt(ArtBook& book) {
  DrawMenuArt(book);
  DrawEffectArt(book);
}
}  // namespace art

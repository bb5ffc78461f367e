#include "art/art.h"

namespace art {

// The order is fixed so the archives and the contact sheet come out the same every build.
void DrawAllArt(ArtBook& book) {
  DrawMenuArt(book);
  DrawLevelArt(book);
  DrawMonsterArt(book);
  DrawBonusArt(book);
  DrawEffectArt(book);
  DrawShareArt(book);
  DrawHelpArt(book);
  DrawIconArt(book);
}

}  // namespace art

#pragma once
// The game's pictures, drawn with cairo at their final pixel size. Each
// drawing function adds finished pictures to the book; the data builder packs
// the book into the archives and the contact sheet.
#include <cairo.h>

#include <string>
#include <vector>

#include "art/cairo_handles.h"

namespace art {

// Move-only: it owns its surface.
struct Picture {
  std::string name;      // the name the game looks it up by
  std::string archive;   // "data", "gdata", "data1", "wdata" (loose files of the share screen)
                         // or "icons" (loose files: the program's icon at each size)
  int patternWidth = 0;  // 0: the whole surface is one pattern
  int patternHeight = 0;
  int patternCount = 1;
  Surface surface;  // ARGB32
};

class ArtBook {
 public:
  void Add(Picture picture);
  const std::vector<Picture>& Pictures() const { return pictures_; }
  const Picture* Find(const std::string& name) const;

 private:
  std::vector<Picture> pictures_;
};

// Pattern grid helper: a surface of columns x rows cells, each w x h.
Surface NewSheet(int cellWidth, int cellHeight, int count, int* columnsOut = nullptr);

// Everything the game shows, by group.
void DrawMenuArt(ArtBook& book);     // logo, back, title, cursor, buttons, check boxes, panels
void DrawEffectArt(ArtBook& book);   // "particles": drops, sparks, foam, stars
void DrawShareArt(ArtBook& book);    // the closing share screen and its buttons ("wdata")
void DrawHelpArt(ArtBook& book);     // the help pages "helpscreen1".."helpscreen15" ("data1")
void DrawLevelArt(ArtBook& book);    // a level: hero, tiles, pipes, backgrounds, bubbles, HUD, story
void DrawMonsterArt(ArtBook& book);  // the eight monster kinds "e1".."e8": walk, jump, alarm, attack, shot
void DrawBonusArt(ArtBook& book);    // bonuses, their HUD icons and the "washoff" shower
void DrawIconArt(ArtBook& book);     // the program's icon, "drainfall-48" .. "drainfall-256" ("icons")
void DrawAllArt(ArtBook& book);      // all of the above, in a fixed order

}  // namespace art

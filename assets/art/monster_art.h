#pragma once
// The eight monster kinds, drawn pose by pose. The game's sheets and the help
// pages share these functions so a monster looks the same everywhere.
#include <cairo.h>

namespace art {

enum class MonsterAnim { Go, Jump, Alarm, Fire };

// Patterns in a kind's sheet (kinds 1..8).
int MonsterPatternCount(int kind, MonsterAnim anim);
// The row the game stands the monster on, inside its 56 x 56 pattern.
int MonsterFeetRow(int kind);

// Pattern `pattern` of a kind's animation with the feet centre at (x, feetY),
// `scale` 1 the in-game size, facing right unless `faceLeft`.
void DrawMonsterPose(cairo_t* cr, int kind, MonsterAnim anim, int pattern, double x, double feetY, double scale,
                     bool faceLeft = false);
// A kind's shot (24 x 16 at scale 1) with its top-left corner at (x, y), flying right unless `flyingLeft`.
void DrawMonsterShot(cairo_t* cr, int kind, double x, double y, double scale, bool flyingLeft = false);

}  // namespace art

/*
 * Fixed tables of positions for the menu sparkles, with no code of their own. A screen's
 * Sparkles() returns a reference to one row, and screens can share a row, as the stage, score and
 * country screens do with kSparklesTop. The rows are inline constexpr, which gives the whole
 * program one copy of each to refer to. An entry left out of a row would become (0, 0), not an
 * off-screen point, so unused places are written out.
 */
#pragma once
// Where the menu sparkles may appear: twelve points per screen; (1000, 1000)
// puts a sparkle off screen. Each screen names its row.
#include <array>

struct SparklePoint {
  float x, y;
};
using SparkleRow = std::array<SparklePoint, 12>;

inline constexpr SparkleRow kSparklesTop = {{{568, 130}, {214, 397}, {533, 9}, {346, 30}, {269, 14}, {500, 454},
                                              {129, 77}, {203, 153}, {610, 12}, {778, 107}, {693, 97}, {123, 81}}};
inline constexpr SparkleRow kSparklesDialog = {{{380, 29}, {400, 19}, {558, 18}, {731, 9}, {758, 124}, {694, 225},
                                                 {650, 255}, {676, 332}, {388, 278}, {425, 236}, {547, 234}, {374, 29}}};
inline constexpr SparkleRow kSparklesNone = {{{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000},
                                               {1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000},
                                               {1000, 1000}, {1000, 1000}}};
// A repeated point fills a place without adding a position: (598, 100) stands here twice.
inline constexpr SparkleRow kSparklesMainMenu = {{{598, 100}, {598, 100}, {598, 167}, {598, 167}, {582, 95}, {581, 97},
                                                   {598, 228}, {598, 228}, {601, 291}, {597, 358}, {597, 422}, {582, 289}}};
inline constexpr SparkleRow kSparklesHelp = {{{368, 37}, {368, 37}, {561, 21}, {717, 10}, {741, 141}, {731, 156},
                                               {375, 315}, {661, 383}, {616, 300}, {616, 300}, {741, 141}, {368, 36}}};
inline constexpr SparkleRow kSparklesOptions = {{{643, 21}, {747, 152}, {525, 115}, {524, 163}, {524, 211}, {473, 328},
                                                  {499, 365}, {618, 304}, {741, 360}, {725, 8}, {486, 22}, {483, 23}}};
inline constexpr SparkleRow kSparklesHighScores = {{{368, 37}, {368, 37}, {561, 21}, {717, 10}, {741, 141}, {731, 156},
                                                     {375, 315}, {661, 383}, {616, 300}, {396, 111}, {403, 162}, {404, 208}}};
// The same heights as kSparklesDialog, with x moved by at most four.
inline constexpr SparkleRow kSparklesExitGame = {{{376, 29}, {397, 19}, {555, 18}, {734, 9}, {754, 124}, {690, 225},
                                                   {648, 255}, {676, 332}, {386, 278}, {422, 236}, {543, 234}, {370, 29}}};
// kSparklesTop with its first, second, sixth and eighth points changed, so that no y exceeds 107.
inline constexpr SparkleRow kSparklesInGame = {{{96, 75}, {86, 81}, {533, 9}, {346, 30}, {269, 14}, {119, 85},
                                                 {129, 77}, {72, 16}, {610, 12}, {778, 107}, {693, 97}, {123, 81}}};
inline constexpr SparkleRow kSparklesSettings = {{{643, 21}, {747, 152}, {643, 21}, {643, 21}, {643, 21}, {473, 328},
                                                   {499, 365}, {618, 304}, {741, 360}, {725, 8}, {486, 22}, {483, 23}}};
// Differs from kSparklesSettings in the seventh point alone, where y is 338 instead of 365.
inline constexpr SparkleRow kSparklesGraphics = {{{643, 21}, {747, 152}, {643, 21}, {643, 21}, {643, 21}, {473, 328},
                                                   {499, 338}, {618, 304}, {741, 360}, {725, 8}, {486, 22}, {483, 23}}};
// Differs from kSparklesSettings in the fifth point alone.
inline constexpr SparkleRow kSparklesControls = {{{643, 21}, {747, 152}, {643, 21}, {643, 21}, {499, 338}, {473, 328},
                                                   {499, 365}, {618, 304}, {741, 360}, {725, 8}, {486, 22}, {483, 23}}};
// Two points take turns in the first six places, four lie near the corners, and the last two are
// off screen.
inline constexpr SparkleRow kSparklesLevelMap = {{{562, 513}, {578, 515}, {562, 513}, {578, 515}, {562, 513}, {578, 515},
                                                   {786, 581}, {4, 579}, {789, 6}, {3, 5}, {1000, 1000}, {1000, 1000}}};

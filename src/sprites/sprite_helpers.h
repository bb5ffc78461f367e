#pragma once
// Small helpers the game classes share: the standing height on a tile, a
// random tile to drop things on, and the game's random delays and scores.
#include <string>

#include "sprites/sprite.h"

class Tile;

// Uniform integer in [0, n); 0 when n is 0 or less. Draws from
// common::SharedRandom(), which the game seeds at start.
int Random(int n);
// A chance: uniform in [0, 1).
float RandomChance();

// Seconds between bonus bubbles are drawn from a range the level sets per
// difficulty (15 until the first level is built).
float RandomBubbleDelay(int range);        // Random(range) + 15
float RandomMonsterDelay(int difficulty);  // Random(10 - difficulty) + 7
int RandomKillScore();                     // 200, 300, 400 or 500

// The y at which a body whose feet are bottomOffset below its Y stands on the
// tile at horizontal position x: 2 pixels into the tile's top, lower on the
// slopes (kinds 6 to 9). A sprite that is not a Tile is flat.
float TileSurfaceY(const Sprite& tile, int bottomOffset, float x);

// Patterns of the named picture of the engine's image set: 1 for a picture
// without a grid, 0 when there is no such picture.
int PatternCountOf(const SpriteEngine& engine, const std::string& name);

// A random visible floor tile (kind 1) well inside the screen (60 < Y < 600,
// 20 < X < 760) and farther than minDistance from avoid (the character's
// ground tile; null for none); null when no tile qualifies.
Tile* RandomSpawnTile(const SpriteEngine& engine, float minDistance, const Sprite* avoid);

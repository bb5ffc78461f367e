#pragma once
// Every bonus kind, defined once. The game's bonuses, the HUD, their pictures
// (the data builder draws "bonus<number>" or its variants, and "bonus<number>b"
// for a HUD icon), their sounds (played as "bonus<number>", stored under the
// file name below), the random draw and the tests read this table. A new kind
// is one entry here plus its drawing in assets/art/bonus_art.cpp and its sound
// in assets/sound/effects.cpp (both found by the kind's name).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kinds {

// What a bonus does when it arrives (some kinds act at pick-up already).
enum class BonusEffect {
  None,
  Score,        // 1000 to 4000 points
  Heart,        // full health, restored at pick-up
  Life,         // one life more
  WaterBalls,   // the weapon bonuses: water balls,
  BigFlow,      //   a broad stream,
  LongFlow,     //   a long stream
  WashAll,      // every monster in play washed off, at pick-up
  ShuffleKeys,  // the key bindings exchanged for a while
  Rush,         // monsters hurry
  Freeze,       // monsters stand still
  Shower,       // a wash-off shower falls
};

// Where a collected bonus flies before it takes effect; one that flies to the
// bonus panel first ends the running timed bonuses (one runs at a time). A
// bonus that flies nowhere takes effect where it lies.
enum class BonusFlight { None, Score, Hearts, Lives, Panel };

struct BonusKind {
  int number;                         // names its pictures and sound: "bonus<number>"
  std::string_view name;              // what the art and the sound code call it
  BonusEffect effect;                 //
  BonusFlight flight;                 //
  std::string_view soundFile;         // its effect in Sounds/, played as "bonus<number>"
  int pictureVariants = 0;            // 0: the picture "bonusN"; else one of "bonusN.1".."bonusN.<v>" at random
  std::array<float, 3> seconds{};     // how long it runs at easy, medium, hard (0: not timed)
  bool hudIcon = false;               // "bonusNb" shows on the HUD while it runs
  std::array<int, 3> draws{1, 1, 1};  // its share of the random draws at easy, medium, hard
  int unhurtGets = 0;                 // offered as this kind instead while the plumber's health is above 1
};

// Bubbles and washed-off monsters draw kinds in this order (see DrawnBonus).
inline constexpr std::array<BonusKind, 11> kBonusKinds{{
    {.number = 1,
     .name = "score",
     .effect = BonusEffect::Score,
     .flight = BonusFlight::Score,
     .soundFile = "bonus1.wav",
     .pictureVariants = 4},
    {.number = 2,
     .name = "heart",
     .effect = BonusEffect::Heart,
     .flight = BonusFlight::Hearts,
     .soundFile = "bonus2.wav",
     .pictureVariants = 2,
     .unhurtGets = 1},
    {.number = 3, .name = "life", .effect = BonusEffect::Life, .flight = BonusFlight::Lives, .soundFile = "bonus3.wav"},
    {.number = 4,
     .name = "water_balls",
     .effect = BonusEffect::WaterBalls,
     .flight = BonusFlight::Panel,
     .soundFile = "bonus4.wav",
     .seconds = {30, 25, 20},
     .hudIcon = true},
    {.number = 5,
     .name = "big_flow",
     .effect = BonusEffect::BigFlow,
     .flight = BonusFlight::Panel,
     .soundFile = "bonus5.wav",
     .seconds = {30, 25, 20},
     .hudIcon = true},
    {.number = 6,
     .name = "long_flow",
     .effect = BonusEffect::LongFlow,
     .flight = BonusFlight::Panel,
     .soundFile = "bonus6.wav",
     .seconds = {30, 25, 20},
     .hudIcon = true},
    {.number = 7,
     .name = "wash_all",
     .effect = BonusEffect::WashAll,
     .flight = BonusFlight::None,
     .soundFile = "bonus7.wav"},
    {.number = 9,
     .name = "shuffle_keys",
     .effect = BonusEffect::ShuffleKeys,
     .flight = BonusFlight::None,
     .soundFile = "bonus8.wav",
     .seconds = {4, 4, 4},
     .hudIcon = true},
    {.number = 10,
     .name = "rush",
     .effect = BonusEffect::Rush,
     .flight = BonusFlight::Panel,
     .soundFile = "bonus9.wav",
     .seconds = {9, 6, 3},
     .hudIcon = true},
    {.number = 12,
     .name = "freeze",
     .effect = BonusEffect::Freeze,
     .flight = BonusFlight::Panel,
     .soundFile = "bonus10.wav",
     .seconds = {9, 6, 3},
     .hudIcon = true},
    {.number = 15,
     .name = "shower",
     .effect = BonusEffect::Shower,
     .flight = BonusFlight::None,
     .soundFile = "bonus11.wav"},
}};

// The kind of this number, or null for a number no kind has.
constexpr const BonusKind* FindBonusKind(int number) {
  for (const BonusKind& kind : kBonusKinds)
    if (kind.number == number) return &kind;
  return nullptr;
}

// The first kind with this effect, or null.
constexpr const BonusKind* FindBonusKind(BonusEffect effect) {
  for (const BonusKind& kind : kBonusKinds)
    if (kind.effect == effect) return &kind;
  return nullptr;
}

// The sum of the kinds' draws at a difficulty (0..2): a draw is a roll below it.
constexpr int BonusDrawTotal(int difficulty) {
  int total = 0;
  for (const BonusKind& kind : kBonusKinds) total += kind.draws[std::size_t(difficulty)];
  return total;
}

// The kind a roll of 0..BonusDrawTotal(difficulty)-1 draws: the table's kinds
// cover the rolls in order, each as many as its draws.
constexpr const BonusKind& DrawnBonus(int difficulty, int roll) {
  for (const BonusKind& kind : kBonusKinds) {
    roll -= kind.draws[std::size_t(difficulty)];
    if (roll < 0) return kind;
  }
  return kBonusKinds.back();
}

// The name the game plays a bonus's sound by, known kind or not.
inline std::string BonusSoundName(int number) { return "bonus" + std::to_string(number); }

// The picture of a kind without variants, else the prefix of its variants.
inline std::string PictureName(const BonusKind& kind) { return "bonus" + std::to_string(kind.number); }

// Every picture the kind shows in play ("bonus1.1".."bonus1.4", or "bonus3").
inline std::vector<std::string> PictureNames(const BonusKind& kind) {
  if (kind.pictureVariants == 0) return {PictureName(kind)};
  std::vector<std::string> names;
  for (int v = 1; v <= kind.pictureVariants; ++v) names.push_back(PictureName(kind) + "." + std::to_string(v));
  return names;
}

// The HUD icon of a kind that has one.
inline std::string HudIconName(const BonusKind& kind) { return PictureName(kind) + "b"; }

}  // namespace kinds

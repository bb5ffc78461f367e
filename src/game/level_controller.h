#pragma once
// The level controller: turns a level number into a running level (map,
// tiles, pipes, the character, monsters, HUD sprites), keeps the level-wide
// rules going (bonus timers, bubbles) and draws the scene with its HUD.
//
// It lives in a low library, so it never reaches for the main window: what it
// needs (score, lives, sound, settings, key bindings, the global effects)
// comes through LevelHost, given at construction.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/levels.h"
#include "game/game_session.h"
#include "game/level_context.h"
#include "game/map_file.h"
#include "game/pipe.h"
#include "game/plumber.h"
#include "particles/particle_manager.h"
#include "sprites/sprite.h"

namespace plat {
class Archive;
class FontSet;
}  // namespace plat

// The last level; finishing it ends the game.
inline constexpr int kLastLevel = common::kLevelCount;

// Seconds range of the bonus-bubble clock by difficulty (easy, medium, hard).
inline constexpr std::array<int, 3> kBubbleIntervalRanges{15, 20, 40};

// What the level needs from the window around it.
class LevelHost : public virtual SoundSink {
 public:
  virtual ~LevelHost() = default;
  // The game being played: what the running bonuses change lives there.
  virtual GameSession& Session() = 0;
  virtual int GetScore() const = 0;
  virtual int GetLives() const = 0;
  virtual int LevelNumber() const = 0;
  virtual void SetLevelNumber(int level) = 0;
  virtual int Difficulty() const = 0;  // 0 easy, 1 medium, 2 hard
  virtual bool ShowTips() const = 0;
  virtual bool BoardCleared() const = 0;
  virtual void SetLevelFinished() = 0;
  // The first-level hint screen (the screen flow removes every prompt).
  virtual void ShowHowToPlay() = 0;
  // The live key bindings (BoundKeyCount entries).
  virtual std::span<int> BoundKeys() = 0;
  // The effects drawn over everything; may be null.
  virtual particles::ParticleManager* GlobalParticles() = 0;
  // Handed to the character the level creates.
  virtual PlumberHost& HostForPlumber() = 0;
  // Lives (the 1-up bonus adds one).
  virtual void SetLives(int lives) {}
  // The last pipe of the level was repaired: monsters stop re-entering.
  virtual bool LevelFinished() const { return false; }
  // A new game starts: the score and the round's flags start over.
  virtual void StartNewGame() {}
};

// HUD anchor points, shared with the pick-ups that fly to them.
namespace hud {
inline constexpr PointF kScorePoint{430, 22};
inline constexpr PointF kLivesPoint{224, 44};
inline constexpr PointF kHeartsPoint{102, 12};
inline constexpr PointF kBonusPoint{55, 44};
inline constexpr PointF kBonusIconPoint{17, 11};
inline constexpr PointF kBonusTextPoint{82, 76};
inline constexpr float kLevelCaptionCentre = 201;
inline constexpr std::uint32_t kTextColour = 0xFF19BFF4;

// "Level 12".
std::string LevelCaption(int level);
// Left edge of a text of this width centred on x.
float CentredLeft(float centre, int textWidth);
// Lives the HUD shows: the one just lost (the character has fallen out of
// the level) no longer counts, so the last one gone shows 0, not "x1".
int LivesShown(int lives, bool lifeGone);
// Hearts drawn for the character's health (none without lives or when hidden).
int HeartCount(int lives, bool heartsShown, float health);
// Whole seconds as the bonus indicator shows them ("#0": 8.6 shows 9).
std::string BonusSeconds(float seconds);

struct BonusIndicator {
  std::string image;
  float seconds = 0;
  bool operator==(const BonusIndicator&) const = default;
};
// The one running bonus the HUD shows: confusion, then rush, then freeze,
// then a weapon bonus.
std::optional<BonusIndicator> PickBonusIndicator(float keyShuffleTime, float rushTime, float freezeTime,
                                                 WeaponKind weapon, float weaponTime);

// A gauge as a part of its picture and where that part goes.
struct GaugePart {
  int x = 0, y = 0, w = 0, h = 0;  // source rectangle in the pattern
  float destX = 0, destY = 0;
  bool operator==(const GaugePart&) const = default;
};
// Repair gauge of a w x h picture: fills upward with the pipe's progress;
// no pipe (nullopt) gives an empty gauge (h == 0 part).
GaugePart RepairGauge(int w, int h, std::optional<float> progress);
// Water gauge: shrinks from the right as FireLoad (0..5) is spent.
GaugePart WaterGauge(int w, int h, float fireLoad);
}  // namespace hud

class LevelController : public LevelContext {
 public:
  // The sprite engine gives the canvas and pictures; fonts may be null (no
  // text then). Map names are resolved below mapBase.
  LevelController(SpriteEngine& engine, LevelHost& host, plat::FontSet* fonts = nullptr,
                  std::filesystem::path mapBase = {});
  ~LevelController() override;
  LevelController(const LevelController&) = delete;
  LevelController& operator=(const LevelController&) = delete;

  // Loads the effect scripts of an archive into the level's own manager.
  void LoadParticleScripts(const plat::Archive& archive);

  // A new game: no bonus runs any more, and play starts at level 1.
  void NewGame();
  void Build(int level);
  void ClearLevel();
  void UpdateLevel(float dt);
  void UpdateAmbient(float dt);
  void DrawLevel();
  void DrawBonusIndicator(const std::string& image, float seconds);

  void AddPipe(Pipe* pipe);
  void RemovePipe(Pipe* pipe) override;
  int PipeCount() const override { return int(Pipes.size()); }

  // LevelContext.
  std::string Background() const override { return Loader.Info().Background; }
  particles::ParticleManager* OwnParticles() override { return &OwnParticles_; }
  particles::ParticleManager* GlobalParticles() override { return host_.GlobalParticles(); }
  // SoundSink: the level's sounds are the host's.
  void PlaySound(const std::string& name) override { host_.PlaySound(name); }
  bool BoardCleared() const override { return host_.BoardCleared(); }
  void AllPipesRepaired() override;
  void ShowHowToPlay() override { host_.ShowHowToPlay(); }
  const JumpingSprite* Character() const override { return PlumberRef.get(); }
  bool CharacterRepairing() const override;
  Pipe* CharacterPipe() const override;
  void SetCharacterPipe(Pipe* pipe) override;

  SpriteEngine& Engine() const { return engine_; }
  LevelHost& Host() const { return host_; }
  GameSession& Session() const { return host_.Session(); }
  // Why the last Build found no playable map (empty when it did).
  const std::string& LastError() const { return lastError_; }
  // The last Build found the map file but refused it (damaged): the real path,
  // else empty. A missing file instead ends the game as if it were won.
  const std::string& DamagedMap() const { return damagedMap_; }

  bool Loaded = false;
  game::MapLoader Loader;
  std::vector<SpriteRef<Sprite>> Decorations;
  float BonusBubbleTime = 0;
  float Phase = 0;
  float BubbleTime = 0;
  SpriteRef<Plumber> PlumberRef;
  const plat::Image* BackgroundImage = nullptr;
  SpriteRef<AnimatedSprite> KeyPanel;
  float FreezeTime = 0, RushTime = 0, WeaponTime = 0, KeyShuffleTime = 0;
  bool HeartsShown = true;
  std::int32_t MaxActive = 100;
  std::int32_t ActiveCount = 0;
  std::vector<SpriteRef<Sprite>> Waiting;  // hidden monsters that may re-enter
  std::vector<Pipe*> Pipes;                // pipes that still leak

 protected:
  // Monsters and bonuses (monster.cpp, bonus.cpp). CreateMonster returns the
  // new monster (null: none); EnterMonster places an active one through its
  // respawn. Virtual so tests can build a level without them.
  virtual Sprite* CreateMonster(const game::MonsterInfo& record);
  virtual void EnterMonster(Sprite& monster);
  virtual void WashOffMonsters();
  virtual void CreateBonusBubble(int kind);

 private:
  void BuildBlock(const game::BlockInfo& block);
  void EndTimers(float dt);

  SpriteEngine& engine_;
  LevelHost& host_;
  plat::FontSet* fonts_;
  std::filesystem::path mapBase_;
  particles::ParticleManager OwnParticles_;
  std::string lastError_;
  std::string damagedMap_;
};

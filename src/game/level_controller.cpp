/*
 * Builds a level from its map file, runs its level-wide timers and takes it down again. Build
 * begins with ClearLevel, loads and checks the map, then creates the sprites through the engine,
 * which owns them; Loaded turns true only as the last step. Until then UpdateLevel does nothing;
 * afterwards it drives the ambience, the bonus-bubble clock and EndTimers. The running bonuses act
 * on others through values in the shared session, and the player's key bindings are kept in its
 * SavedKeys so that a shuffle can be undone.
 */
#include "game/level_controller.h"

#include <algorithm>
#include <charconv>

#include "game/bonus.h"
#include "game/bubble.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/image_set.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"

namespace {

// Params[0] as a whole decimal number; nothing for any other text.
std::optional<int> ParseCount(const std::vector<std::string>& params) {
  if (params.empty()) return std::nullopt;
  const std::string& text = params[0];
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so comparing end with the end of
  // the text rejects "12x" and "12 ". A number too large for int is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

LevelController::LevelController(SpriteEngine& engine, LevelHost& host, plat::FontSet* fonts,
                                 std::filesystem::path mapBase)
    : engine_(engine), host_(host), fonts_(fonts), mapBase_(std::move(mapBase)) {
  if (engine.Images()) OwnParticles_.Image = engine.Images()->Find("particles");
  BonusBubbleTime = RandomBubbleDelay(Session().BubbleIntervalRange);
}

// The sprites belong to the engine; only the lists go.
LevelController::~LevelController() = default;

void LevelController::LoadParticleScripts(const plat::Archive& archive) { OwnParticles_.LoadScripts(archive); }

void LevelController::AddPipe(Pipe* pipe) { Pipes.push_back(pipe); }

void LevelController::RemovePipe(Pipe* pipe) {
  // Searches from the back. A reverse iterator's base() points one element further on, hence the
  // next() before it, so that erase removes the pipe found and not its neighbour. A pipe that is
  // not in the list changes nothing.
  const auto it = std::find(Pipes.rbegin(), Pipes.rend(), pipe);
  if (it != Pipes.rend()) Pipes.erase(std::next(it).base());
}

void LevelController::AllPipesRepaired() {
  // The finished flag goes up before the monsters are washed off; LevelHost ties that flag to
  // monsters no longer re-entering.
  host_.SetLevelFinished();
  if (Plumber* plumber = PlumberRef) plumber->SetState(asCelebrating);
  WashOffMonsters();
}

bool LevelController::CharacterRepairing() const {
  const Plumber* plumber = PlumberRef;
  return plumber && plumber->Stance == asRepairing;
}

Pipe* LevelController::CharacterPipe() const {
  const Plumber* plumber = PlumberRef;
  return plumber ? plumber->NearPipe.get() : nullptr;
}

void LevelController::SetCharacterPipe(Pipe* pipe) {
  if (Plumber* plumber = PlumberRef) plumber->SetPipe(pipe);
}

void LevelController::NewGame() {
  // Clearing the timers is not enough: EndTimers restores speed and ball life only when a positive
  // timer runs out, so both are reset by hand below. Shuffled keys are put back by the ClearLevel
  // at the start of the next Build.
  FreezeTime = RushTime = WeaponTime = KeyShuffleTime = 0;
  GameSession& session = Session();
  session.MonsterSpeedFactor = 1.0f;
  session.BallLife = kBallLife;
  host_.SetLevelNumber(1);
  host_.StartNewGame();
}

void LevelController::Build(int level) {
  // Must come before the keys are saved. ClearLevel puts the player's own bindings back; saving
  // first would record a running shuffle as if it were the player's choice.
  ClearLevel();
  const std::span<int> keys = host_.BoundKeys();
  Session().SavedKeys.assign(keys.begin(), keys.end());
  HeartsShown = true;
  lastError_.clear();
  damagedMap_.clear();

  // No map ends the game as if the last level were done; a damaged one is
  // the screens' to tell (it is no win).
  const std::string name = game::MapFileName(level);
  std::string error;
  std::optional<int> maxActive;
  if (!plat::FileExists(name, mapBase_)) {
    error = "no map file " + name;
  } else if (!Loader.Load(name, &error, mapBase_)) {
    error = "map " + name + ": " + error;
  } else if (!(maxActive = ParseCount(Loader.Info().Params))) {
    error = "map " + name + ": the first parameter is not a monster count";
  }
  // Both ways out leave Loaded false, as ClearLevel set it, so UpdateLevel and DrawLevel return at
  // once.
  if (!error.empty()) {
    lastError_ = error;
    plat::Log(plat::LogLevel::Warning, error);
    if (plat::FileExists(name, mapBase_)) {
      std::error_code ec;
      const std::filesystem::path file = plat::ResolvePath(name, mapBase_);
      const std::filesystem::path full = std::filesystem::absolute(file, ec);
      damagedMap_ = (ec ? file : full).string();  // the player may have to find it
      return;
    }
    host_.SetLevelNumber(kLastLevel);
    host_.SetLevelFinished();
    return;
  }

  plat::ImageSet* images = engine_.Images();
  auto find = [images](const std::string& image) -> const plat::Image* {
    return images ? images->Find(image) : nullptr;
  };
  // The pictures may have been loaded after the level was made.
  if (!OwnParticles_.Image) OwnParticles_.Image = find("particles");
  const std::string& background = Loader.Info().Background;
  BackgroundImage = find(background);

  Sprite* panel = engine_.Create<Sprite>();
  panel->SetImageName("panel");
  panel->SetX(0);
  panel->SetY(0);
  panel->SetZ(40);

  // Two backgrounds have a turning wheel in them.
  struct Wheel {
    const char* background;
    const char* image;
    float x, y, speed;
  };
  for (const Wheel& wheel : {Wheel{"2_bg", "2_img", 595, 93, 1.0f}, Wheel{"3_bg", "3_img", 693, 428, -0.16f}}) {
    if (background != wheel.background) continue;
    auto* sprite = engine_.Create<SpinningSprite>();
    sprite->SetImageName(wheel.image);
    sprite->SetX(wheel.x);
    sprite->SetY(wheel.y);
    sprite->SetDrawMode(dmRotated);
    sprite->RotateSpeed = wheel.speed;
    sprite->SetZ(-20);
    Decorations.emplace_back(sprite);
  }

  auto* keyPanel = engine_.Create<AnimatedSprite>();
  keyPanel->SetAnim("panel_key", 0, 0, 5, true, false, true, pmPingPong);
  // SetAnim was given a frame count of 0; the real count is filled in from the picture it has just
  // set.
  keyPanel->AnimCount = keyPanel->PatternCount();
  keyPanel->SetX(690);
  keyPanel->SetY(6);
  keyPanel->SetZ(30);
  keyPanel->SetVisible(false);  // the HUD draws its frame
  KeyPanel = keyPanel;

  auto* plumber = engine_.Create<Plumber>(host_.HostForPlumber());
  plumber->MuzzleY = 50;
  plumber->Weapon = wpFlow;
  PlumberRef = plumber;

  const auto& blocks = Loader.Blocks();
  // Walks the map's records from last to first, so the sprites are created, and the pipes listed,
  // in reverse map order.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) BuildBlock(*it);

  Waiting.clear();
  MaxActive = *maxActive;
  ActiveCount = 0;
  for (const game::MonsterInfo& record : Loader.Monsters()) {
    // The start record only tells where the character begins. It creates no monster and takes no
    // place in ActiveCount.
    if (record.Kind == game::kStartKind) {
      plumber->StartX = float(record.X);
      plumber->StartY = float(record.Y);
      plumber->StartZ = Plumber::DefaultZ;
      plumber->StartFacing = record.Step;
      continue;
    }
    Sprite* monster = CreateMonster(record);
    if (!monster) continue;
    // With MaxActive 3 and five monsters, the first three enter and the other two wait hidden in
    // Waiting. Records for which CreateMonster returned null count towards neither.
    if (ActiveCount < MaxActive) {
      monster->SetVisible(true);
      EnterMonster(*monster);
      ++ActiveCount;
    } else {
      monster->SetVisible(false);
      Waiting.emplace_back(monster);
    }
  }

  // Respawn waits until here because the start position comes from the monster records read above.
  plumber->Respawn();
  plumber->Health = Plumber::FullHealth;
  // The clamp keeps the index inside the three-entry table. BonusBubbleTime is already running, so
  // the new range first matters when UpdateLevel draws the next delay.
  Session().BubbleIntervalRange = kBubbleIntervalRanges[std::size_t(std::clamp(host_.Difficulty(), 0, 2))];
  Loaded = true;
}

// Turns one map record into a sprite by its role: a decoration, a pipe that also joins the list of
// leaking ones, or, for any other role, a tile.
void LevelController::BuildBlock(const game::BlockInfo& block) {
  plat::ImageSet* images = engine_.Images();
  const plat::Image* image = images ? images->Find(block.ImageName) : nullptr;

  const kinds::BlockRole role = kinds::RoleOf(block.Kind);
  if (role == kinds::BlockRole::Decoration) {
    auto* decoration = engine_.Create<AnimatedSprite>();
    decoration->SetImageName(block.ImageName);
    decoration->DoAnimate = false;
    if (image) {
      // A multi-frame decoration holds its first frame.
      const int frames = decoration->PatternCount();
      decoration->SetAnim(block.ImageName, 0, frames, 4, true, false, frames == 1, pmPingPong);
    }
    decoration->SetX(float(block.X));
    decoration->SetY(float(block.Y));
    decoration->SetZ(block.Z);
    return;
  }

  if (role == kinds::BlockRole::Pipe) {
    auto* pipe = engine_.Create<Pipe>(*this);
    AddPipe(pipe);
    pipe->SetImageName(block.ImageName);
    pipe->SetX(float(block.X));
    pipe->SetY(float(block.Y));
    pipe->SetZ(block.Z);
    pipe->SetProgress(0);
    if (host_.ShowTips() && host_.LevelNumber() == 1) {
      auto* prompt = engine_.Create<RepairPrompt>();
      prompt->SetAnim("htp_arrow", 0, 0, 3, true, false, true, pmForward);
      prompt->AnimCount = prompt->PatternCount();
      // Centres the prompt over the pipe and rests its lower edge on the pipe's top: a pipe 60
      // wide and a prompt 40 wide put it 10 to the right of the pipe's x.
      prompt->SetX(pipe->X() + float((pipe->Width() - prompt->Width()) / 2));
      prompt->SetY(pipe->Y() - float(prompt->Height()));
      prompt->SetZ(19);
      prompt->SwingX = 0;
      prompt->SwingY = 20;
      prompt->SwingSpeed = 3;
      prompt->SetVisible(true);
      pipe->Prompt = prompt;
    }
    return;
  }

  auto* tile = engine_.Create<Tile>();
  tile->Kind = block.Kind;
  // Without a picture the tile is still created and placed, but its size and collision settings
  // keep their defaults.
  if (image) {
    if (SpringKinds.Contains(block.Kind)) {  // holds its picture until the first bounce
      tile->SetImageName(block.ImageName);
      tile->DoAnimate = false;
    } else {
      tile->SetAnim(block.ImageName, 0, 0, 4, true, false, true, pmPingPong);
      tile->AnimCount = tile->PatternCount();
    }
    tile->SetTileWidth(tile->Width());
    tile->SetTileHeight(tile->Height());
    tile->CollideMode = cmRect;
    tile->CanCollide = true;
  }
  tile->SetX(float(block.X));
  tile->SetY(float(block.Y));
  tile->SetZ(block.Z);
}

void LevelController::ClearLevel() {
  // Undo a running key shuffle first.
  const std::span<int> keys = host_.BoundKeys();
  const std::vector<int>& saved = Session().SavedKeys;
  // Before the first Build SavedKeys is empty, so the smaller size is 0 and the live bindings stay
  // as they are.
  std::copy_n(saved.begin(), std::min(saved.size(), keys.size()), keys.begin());
  Loaded = false;

  // Runs backwards so that a shrinking list does not make it skip sprites. The mouse cursor is
  // spared, as it has to outlive the level.
  for (int i = engine_.Count() - 1; i >= 0; --i) {
    if (i >= engine_.Count()) continue;  // a Kill may have taken others along
    Sprite* sprite = engine_.Items(i);
    if (sprite->ImageName() != "cursor") sprite->Kill();
  }
  KeyPanel = nullptr;
  BackgroundImage = nullptr;
  Decorations.clear();
  PlumberRef = nullptr;
  // Comes after the references above are dropped, so none of them still names a sprite of the old
  // level when the dead ones are freed.
  engine_.FreeDead();
  for (int i = 0; i < OwnParticles_.Count(); ++i) OwnParticles_.Items(i)->Stop(true);
}

void LevelController::UpdateLevel(float dt) {
  if (!Loaded) return;
  UpdateAmbient(dt);

  BonusBubbleTime -= dt;
  if (BonusBubbleTime < 0) {
    BonusBubbleTime = RandomBubbleDelay(Session().BubbleIntervalRange);
    CreateBonusBubble(DrawBonusKind(std::clamp(host_.Difficulty(), 0, 2)));
  }
  EndTimers(dt);

  if (AnimatedSprite* keyPanel = KeyPanel) keyPanel->DoAnimate = CharacterRepairing();
}

// Each running timer writes its effect again on every call and resets it once on running out.
// Freeze and rush share MonsterSpeedFactor; rush is handled second, so while both run the factor
// ends up at 1.9.
void LevelController::EndTimers(float dt) {
  GameSession& session = Session();
  if (FreezeTime > 0) {
    FreezeTime -= dt;
    if (FreezeTime > 0) {
      session.MonsterSpeedFactor = 0.001f;
    } else {
      FreezeTime = 0;
      session.MonsterSpeedFactor = 1;
    }
  }
  if (RushTime > 0) {
    RushTime -= dt;
    if (RushTime > 0) {
      session.MonsterSpeedFactor = 1.9f;
    } else {
      RushTime = 0;
      session.MonsterSpeedFactor = 1;
    }
  }
  if (KeyShuffleTime > 0) {
    KeyShuffleTime -= dt;
    if (KeyShuffleTime <= 0) {
      KeyShuffleTime = 0;
      const std::span<int> keys = host_.BoundKeys();
      std::copy_n(session.SavedKeys.begin(), std::min(session.SavedKeys.size(), keys.size()), keys.begin());
    }
  }
  if (WeaponTime > 0) {
    WeaponTime -= dt;
    if (WeaponTime > 0) {
      session.BallLife = kWeaponBallLife;
    } else {
      WeaponTime = 0;
      session.BallLife = kBallLife;
      if (Plumber* plumber = PlumberRef) {
        plumber->Weapon = wpFlow;
        // A stream already flowing was spawned for the old weapon, so it is stopped and a plain
        // one started at the nozzle, facing the way the character stands. It is nulled in between,
        // so without a global manager no stale stream is left behind.
        if (plumber->Stream) {
          plumber->Stream->Stop(false);
          plumber->Stream = nullptr;
          const bool left = plumber->Stance == asStandLeft || plumber->Stance == asWalkLeft;
          if (auto* global = host_.GlobalParticles()) {
            const PointF nozzle = plumber->Nozzle();
            plumber->Stream = global->Spawn(left ? "flow_l.pss" : "flow_r.pss", {nozzle.X, nozzle.Y});
          }
        }
      }
    }
  }
}

void LevelController::UpdateAmbient(float dt) {
  if (host_.BoardCleared()) return;
  OwnParticles_.Update(dt);
  BubbleTime -= dt;
  if (BubbleTime < 0) {
    // The cast comes before the division, so thirds of a second survive: a draw of 4 gives about
    // 1.33 seconds, and 0 lets the next bubble come on the following update.
    BubbleTime = float(Random(5)) / 3;
    engine_.Create<Bubble>(*this);
    host_.PlaySound("clap_booble");
  }
  // DrawBonusIndicator takes its icon frame from Phase, so icons run at 6 frames a second and one
  // with 12 frames repeats every 2 seconds.
  Phase += 6 * dt;
}

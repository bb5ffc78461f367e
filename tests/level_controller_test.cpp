// The level controller: building a level from its map, clearing it, the
// bonus timers and the ambient clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "game/bubble.h"
#include "game/level_controller.h"
#include "platform/render/canvas.h"
#include "platform/render/image_set.h"
#include "sprites/sprite_helpers.h"
#include "sprites/tile.h"
#include "support/fake_level_host.h"

namespace {

using FakeHost = testing_support::FakeLevelHost;

// Monsters come from a hook; here each is a plain sprite named by its X.
class LevelWithMonsters : public LevelController {
 public:
  using LevelController::LevelController;
  // Names of the monsters put into play, in order. It grows over several builds, so a test that
  // builds more than once clears it in between.
  std::vector<std::string> entered;

 protected:
  // The name ties a sprite back to its map record: a record with X = 30 becomes "30". Tests that
  // check names therefore give each monster its own X.
  Sprite* CreateMonster(const game::MonsterInfo& record) override {
    Sprite* monster = Engine().Create<Sprite>();
    monster->SetName(std::to_string(record.X));
    return monster;
  }
  // Only takes note of the call, so the tests see which monsters the controller let in and in what
  // order.
  void EnterMonster(Sprite& monster) override { entered.push_back(monster.Name()); }
};

class GameLevelTest : public ::testing::Test {
 protected:
  // The order matters: the engine is given a pointer to the images, and the level works on the
  // engine and reads its maps from the folder, so each must exist before the next is made.
  void SetUp() override {
    images = std::make_unique<plat::ImageSet>();
    // The sizes are chosen to be told apart in the collision boxes: the spring is 30 wide but 40
    // high, which shows which side its box is taken from.
    AddPicture("floor", 40, 20);
    AddPicture("spring", 30, 40);
    AddPicture("pipe", 60, 80);
    engine = std::make_unique<SpriteEngine>(nullptr, images.get());
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the name one after another, so TearDown has to empty it.
    dir = std::filesystem::temp_directory_path() / ("drainfall_level_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    level = std::make_unique<LevelWithMonsters>(*engine, host, nullptr, dir);
  }
  // Takes things down in the reverse order of SetUp, so the level never outlives the engine it
  // works on.
  void TearDown() override {
    level.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Registers a name and a size without any pixels, which is enough for tiles to get their boxes.
  void AddPicture(const std::string& name, int w, int h) {
    std::string error;
    EXPECT_TRUE(images->AddSize(name, w, h, 0, 0, 0, &error)) << error;
  }
  // Blocks and monsters are given in file order (the map keeps them reversed).
  void WriteMap(int n, const std::string& background, const std::string& maxActive, std::vector<game::BlockInfo> blocks,
                std::vector<game::MonsterInfo> monsters) {
    game::MapData map;
    map.Info.Background = background;
    // The limit is passed as text, so a test can also write one that is no number, such as "many".
    map.Info.Params = {maxActive};
    // Copying from the back cancels the map's reversed order, so the file holds the records as the
    // test lists them.
    map.Blocks.assign(blocks.rbegin(), blocks.rend());
    map.Monsters.assign(monsters.rbegin(), monsters.rend());
    // The bytes come from the game's own SaveMap, so Build reads a real map file and not a made-up
    // format.
    const std::vector<std::uint8_t> bytes = game::SaveMap(map);
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete when Build opens it. Binary mode keeps the bytes as they are.
    std::ofstream(dir / "data" / ("level" + std::to_string(n) + ".map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Collects the living sprites of type T or a type derived from it. Dead ones can still be in the
  // engine's list and are left out. No order is promised, so callers look tiles up by position.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    for (Sprite* sprite : engine->Sprites())
      if (auto* s = dynamic_cast<T*>(sprite); s && !sprite->Dead()) found.push_back(s);
    return found;
  }

  // Members are destroyed from the last to the first, so the level goes before the host and the
  // engine, and the engine before the images. Keep this order when adding a field.
  std::unique_ptr<plat::ImageSet> images;
  std::unique_ptr<SpriteEngine> engine;
  std::filesystem::path dir;
  // The level works on this very object, so a test can change keys or flags between calls and read
  // back what the level did. gtest makes a new fixture, and so a new host, for each test.
  FakeHost host;
  std::unique_ptr<LevelWithMonsters> level;
};

// A monster record of this kind marks where the hero starts and makes no monster. X becomes
// StartX, and Step gives the facing, here -1.
const game::MonsterInfo kStart{.X = 300, .Y = 200, .Z = 0, .Kind = game::kStartKind, .Step = -1, .Path = {}};

// A map that does not exist counts as the end of the game: the host is told it is finished and the
// level is set to kLastLevel. DamagedMap stays empty, which sets this apart from a map that is
// there but refused.
TEST_F(GameLevelTest, MissingMapEndsTheGameAndBuildsNothing) {
  level->Build(7);
  EXPECT_FALSE(level->Loaded);
  EXPECT_TRUE(host.finished);
  EXPECT_EQ(host.level, kLastLevel);
  EXPECT_TRUE(level->DamagedMap().empty());
  EXPECT_EQ(engine->Count(), 0);
  // Updating with no level loaded must be harmless: time does not advance and no sprite appears.
  level->UpdateLevel(0.1f);
  EXPECT_EQ(level->Phase, 0);
  EXPECT_EQ(engine->Count(), 0);
}

// A refused map is no win: the level is not finished, and the file is named
// for the screens to tell the player.
TEST_F(GameLevelTest, MapWithoutMonsterCountIsRefused) {
  WriteMap(1, "2_bg", "many", {}, {kStart});
  level->Build(1);
  EXPECT_FALSE(level->Loaded);
  EXPECT_FALSE(host.finished);
  EXPECT_NE(level->LastError().find("level1.map"), std::string::npos);
  EXPECT_NE(level->DamagedMap().find("level1.map"), std::string::npos);
  EXPECT_EQ(engine->Count(), 0);
}

TEST_F(GameLevelTest, BuildMakesTilesPipesAndTheCharacter) {
  // The four blocks cover an ordinary tile, a spring, a tile whose picture is not registered and a
  // pipe.
  WriteMap(1, "3_bg", "4",
           {{.X = 100, .Y = 300, .Z = 5, .Kind = 1, .ImageName = "floor"},
            {.X = 200, .Y = 300, .Z = 5, .Kind = kSpringKind, .ImageName = "spring"},
            {.X = 300, .Y = 300, .Z = 5, .Kind = 3, .ImageName = "nothing"},
            {.X = 400, .Y = 220, .Z = 6, .Kind = 5, .ImageName = "pipe"}},
           {kStart});
  // Set before Build, so that the build already sees it.
  host.difficulty = 1;
  level->Build(1);
  ASSERT_TRUE(level->Loaded);

  const auto tiles = All<Tile>();
  // Four blocks give three tiles; the pipe is kept in Pipes instead.
  ASSERT_EQ(tiles.size(), 3u);
  // Finds a tile by its X, which is different for each block above. The result is used unchecked,
  // so ask only for an X that the map contains.
  auto tileAt = [&](float x) {
    return *std::find_if(tiles.begin(), tiles.end(), [x](auto* t) { return t->X() == x; });
  };
  // Position plus picture size: 100 + 40 = 140 on the right and 300 + 20 = 320 at the bottom.
  EXPECT_EQ(tileAt(100)->CollideRect, (IntRect{100, 300, 140, 320}));
  EXPECT_TRUE(tileAt(100)->CanCollide);
  // The right edge is 200 + 40: the box takes the picture's height as its width, not the 30 px it
  // is wide. The top lies 25 px below the block's Y, so only the lower part collides.
  EXPECT_EQ(tileAt(200)->CollideRect, (IntRect{200, 325, 240, 340}));  // a spring's box
  EXPECT_FALSE(tileAt(300)->CanCollide);                               // no picture, no size, no collision

  ASSERT_EQ(level->PipeCount(), 1);
  EXPECT_EQ(level->Pipes[0]->Progress, 0.0f);
  EXPECT_EQ(level->Decorations.size(), 1u);  // the wheel of "3_bg"
  ASSERT_NE(level->PlumberRef.get(), nullptr);
  EXPECT_EQ(level->PlumberRef->StartX, 300);
  EXPECT_EQ(level->PlumberRef->StartFacing, -1);
  EXPECT_FLOAT_EQ(level->PlumberRef->Health, Plumber::FullHealth);
  EXPECT_EQ(level->PlumberRef->Weapon, wpFlow);
  EXPECT_EQ(host.session.BubbleIntervalRange, 20);
  // Build keeps a copy of the player's keys, which is what a key shuffle or ClearLevel later goes
  // back to.
  EXPECT_EQ(host.session.SavedKeys, host.keys);

  // Repairing the only pipe wins the level.
  level->Pipes[0]->SetProgress(1);
  // The win comes from SetProgress itself, with no UpdateLevel in between.
  EXPECT_TRUE(host.finished);
  EXPECT_EQ(level->PlumberRef->Stance, asCelebrating);
}

TEST_F(GameLevelTest, OnlyTheExactBackgroundNamesGetAWheel) {
  const struct {
    const char* background;
    std::size_t wheels;
  } cases[] = {{"2_bg", 1}, {"3_bg", 1}, {"2_BG", 0}, {"1_bg", 0}, {"", 0}};
  for (const auto& c : cases) {
    WriteMap(2, c.background, "1", {}, {kStart});
    // The same level object is built again for each case. The count stays at 1 for the second
    // background, so a build does not pile its decorations on those of the last one.
    level->Build(2);
    EXPECT_EQ(level->Decorations.size(), c.wheels) << c.background;
  }
}

// Records enter from the end of the file: with a limit of 2, X = 30 and then 20 go in and 10
// waits. The start record between them takes up no place.
TEST_F(GameLevelTest, MonstersBeyondTheActiveLimitWait) {
  const struct {
    const char* maxActive;
    std::vector<std::string> entered;
    std::size_t waiting;
  } cases[] = {
      {"2", {"30", "20"}, 1},  // the last records of the file come first
      {"0", {}, 3},
  };
  for (const auto& c : cases) {
    WriteMap(
        3, "1_bg", c.maxActive, {},
        {{.X = 10, .Kind = 1, .Path = {}}, {.X = 20, .Kind = 2, .Path = {}}, kStart, {.X = 30, .Kind = 1, .Path = {}}});
    level->entered.clear();
    level->Build(3);
    EXPECT_EQ(level->entered, c.entered) << c.maxActive;
    EXPECT_EQ(level->Waiting.size(), c.waiting) << c.maxActive;
    EXPECT_EQ(level->ActiveCount, int(c.entered.size()));
    // Waiting monsters already exist as sprites and are merely hidden until their turn.
    for (auto& monster : level->Waiting) EXPECT_FALSE(monster->Visible());
  }
}

TEST_F(GameLevelTest, TimersRestoreTheirDefaultsWhenTheyRunOut) {
  WriteMap(1, "1_bg", "1", {}, {kStart});
  level->Build(1);
  // Changed after Build, so SavedKeys still holds the original keys for the shuffle to return to.
  host.keys = {39, 37, 38, 32, 17};  // a key shuffle is running
  level->FreezeTime = 0.15f;
  level->RushTime = 0.25f;
  level->KeyShuffleTime = 0.15f;
  level->WeaponTime = 0.25f;
  level->PlumberRef->Weapon = wpBalls;

  level->UpdateLevel(0.1f);  // all running: the later rush wins the speed
  EXPECT_FLOAT_EQ(host.session.MonsterSpeedFactor, 1.9f);
  EXPECT_FLOAT_EQ(host.session.BallLife, 100);
  level->UpdateLevel(0.1f);  // freeze and confusion end
  // 0.15 less two steps of 0.1 would be below zero, but a timer stops at exactly 0.
  EXPECT_EQ(level->FreezeTime, 0);
  EXPECT_EQ(level->KeyShuffleTime, 0);
  EXPECT_EQ(host.keys, host.session.SavedKeys);
  // The rush has about 0.05 s left, so the end of the freeze must not set the speed back to
  // normal.
  EXPECT_FLOAT_EQ(host.session.MonsterSpeedFactor, 1.9f);
  level->UpdateLevel(0.1f);  // rush and the weapon end
  EXPECT_FLOAT_EQ(host.session.MonsterSpeedFactor, 1);
  EXPECT_FLOAT_EQ(host.session.BallLife, 100.2f);
  EXPECT_EQ(level->PlumberRef->Weapon, wpFlow);
}

// No level is built first, so NewGame has to work without a map or a hero. It resets the values at
// once instead of leaving them to UpdateLevel's timers.
TEST_F(GameLevelTest, NewGameEndsEveryBonusAndStartsAtLevelOne) {
  level->FreezeTime = level->RushTime = level->WeaponTime = level->KeyShuffleTime = 3;
  host.session.MonsterSpeedFactor = 1.9f;
  host.session.BallLife = kWeaponBallLife;
  host.level = 7;
  level->NewGame();
  EXPECT_EQ(level->FreezeTime, 0);
  EXPECT_EQ(level->RushTime, 0);
  EXPECT_EQ(level->WeaponTime, 0);
  EXPECT_EQ(level->KeyShuffleTime, 0);
  EXPECT_FLOAT_EQ(host.session.MonsterSpeedFactor, 1);
  EXPECT_FLOAT_EQ(host.session.BallLife, kBallLife);
  EXPECT_EQ(host.level, 1);
  EXPECT_EQ(host.newGames, 1);  // the host's score and round start over too
}

TEST_F(GameLevelTest, ClearLevelRestoresKeysAndKeepsOnlyTheCursor) {
  WriteMap(1, "2_bg", "1", {{.X = 400, .Y = 220, .Z = 6, .Kind = 5, .ImageName = "pipe"}}, {kStart});
  level->Build(1);
  Sprite* cursor = engine->Create<Sprite>();
  // The image name is all that marks this plain sprite as the cursor.
  cursor->SetImageName("cursor");
  host.keys = {1, 2, 3, 4, 5};
  level->ClearLevel();
  EXPECT_FALSE(level->Loaded);
  EXPECT_EQ(host.keys, host.session.SavedKeys);
  EXPECT_EQ(level->PipeCount(), 0);
  ASSERT_EQ(engine->Count(), 1);
  // Compares pointers: the cursor has to be the same sprite, not a new one made after clearing.
  EXPECT_EQ(engine->Items(0), cursor);
}

TEST_F(GameLevelTest, AmbientBubblesStopOnAClearedBoard) {
  WriteMap(1, "2_bg", "1", {}, {kStart});
  level->Build(1);
  level->UpdateAmbient(0.01f);
  EXPECT_EQ(All<Bubble>().size(), 1u);
  EXPECT_EQ(host.sounds.back(), "clap_booble");
  // A step of 0.01 s moves the phase by 0.06, so it runs at 6 per second. The 0.5 s step below
  // would add 3 if the clock were still going.
  EXPECT_FLOAT_EQ(level->Phase, 0.06f);

  host.boardCleared = true;
  // With no time left until the next bubble, the cleared board is what keeps it from appearing.
  level->BubbleTime = 0;
  level->UpdateAmbient(0.5f);
  EXPECT_EQ(All<Bubble>().size(), 1u);
  EXPECT_FLOAT_EQ(level->Phase, 0.06f);
}

// Only floor, spring and pipe are registered, so the HUD's pictures cannot be found. There is no
// EXPECT on the drawing: the test passes if both calls return.
TEST_F(GameLevelTest, DrawsWhenHudPicturesAreMissing) {
  WriteMap(1, "2_bg", "1", {{.X = 400, .Y = 220, .Z = 6, .Kind = 5, .ImageName = "pipe"}}, {kStart});
  level->Build(1);
  plat::Canvas canvas;
  engine->SetCanvas(&canvas);
  level->PlumberRef->SetPipe(level->Pipes[0]);  // gauge and key panel are due
  level->KeyShuffleTime = 3;
  level->DrawLevel();
  level->ClearLevel();
  level->DrawLevel();  // nothing once cleared
}

}  // namespace

// The block table gives the sets the walkers and monsters test the same kinds
// the maps have always meant: a change to an entry shows here.
TEST(BlockKinds, SetsFromTheTableKeepTheMapsMeaning) {
  // Sets may overlap: kind 4 is solid and can be climbed, and kind 1 is in the landing, climb and
  // drop target sets.
  const struct {
    const char* name;
    TileKindSet set;
    std::vector<int> kinds;
  } cases[] = {
      {"landing", LandingKinds, {1, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
      {"solid", SolidKinds, {3, 4, 5}},
      {"climb", ClimbKinds, {1, 4, 6, 7, 8, 9, 11, 12}},
      {"right turn", RightTurnKinds, {6, 8, 11}},
      {"left turn", LeftTurnKinds, {7, 9, 12}},
      {"spring", SpringKinds, {2}},
      {"drop target", DropTargetKinds, {1}},
  };
  for (const auto& c : cases) {
    std::vector<int> in;
    // Kinds are tried in rising order, so the expected lists above must be sorted too. An unwanted
    // kind below 32 fails the test just as a missing one does.
    for (int kind = 0; kind < 32; ++kind)
      if (c.set.Contains(kind)) in.push_back(kind);
    EXPECT_EQ(in, c.kinds) << c.name;
  }
  EXPECT_EQ(kinds::RoleOf(0), kinds::BlockRole::Decoration);
  EXPECT_EQ(kinds::RoleOf(5), kinds::BlockRole::Pipe);
  // 10, 13 and 15 are in none of the sets above and still become tiles, so the role and the sets
  // have to be checked separately.
  for (int kind : {1, 2, 10, 13, 15}) EXPECT_EQ(kinds::RoleOf(kind), kinds::BlockRole::Tile) << kind;
}

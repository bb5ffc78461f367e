// The game's particle scripts as data: every effect the game spawns is found
// by the manager that spawns it, is a whole record, and plays as its holder
// needs (held effects outlast their holder, one-shots end by themselves).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "databuild/archive_writer.h"
#include "databuild/particle_compiler.h"
#include "particles/particle_manager.h"
#include "particles/particle_random.h"
#include "platform/core/archive.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using particles::ParticleManager;
using particles::ParticleSystem;

namespace {

enum class Holder { Global, Level };
enum class Use { Once, Held };

struct Effect {
  const char* name;
  Holder holder;  // Level: the level's own manager, which loads only gdata
  Use use;        // Held: kept and moved every frame until its holder stops it
};

// clang-format off
const Effect kEffects[] = {
  {"flow_l.pss", Holder::Global, Use::Held},      {"flow_r.pss", Holder::Global, Use::Held},
  {"bigflow_l.pss", Holder::Global, Use::Held},   {"bigflow_r.pss", Holder::Global, Use::Held},
  {"longflow_l.pss", Holder::Global, Use::Held},  {"longflow_r.pss", Holder::Global, Use::Held},
  {"bonus_stand.pss", Holder::Global, Use::Held},
  {"1_tw1.pss", Holder::Level, Use::Held}, {"1_tw2.pss", Holder::Level, Use::Held},
  {"2_tw1.pss", Holder::Level, Use::Held}, {"2_tw2.pss", Holder::Level, Use::Held},
  {"3_tw1.pss", Holder::Level, Use::Held}, {"3_tw2.pss", Holder::Level, Use::Held},
  {"4_tw1.pss", Holder::Level, Use::Held}, {"4_tw2.pss", Holder::Level, Use::Held},
  {"score_change.pss", Holder::Global, Use::Once}, {"life_change.pss", Holder::Global, Use::Once},
  {"washoff_splash.pss", Holder::Global, Use::Once}, {"monster_die.pss", Holder::Global, Use::Once},
  {"clouds.pss", Holder::Global, Use::Once},       {"bonus_dead.pss", Holder::Global, Use::Once},
  {"tube.pss", Holder::Global, Use::Once},
  {"e3_fire_l.pss", Holder::Global, Use::Once}, {"e3_fire_r.pss", Holder::Global, Use::Once},
  {"e4_fire_l.pss", Holder::Global, Use::Once}, {"e4_fire_r.pss", Holder::Global, Use::Once},
  {"e7_fire_l.pss", Holder::Global, Use::Once}, {"e7_fire_r.pss", Holder::Global, Use::Once},
  {"shine1.pss", Holder::Global, Use::Once}, {"shine2.pss", Holder::Global, Use::Once},
  {"shine3.pss", Holder::Global, Use::Once},
};
// clang-format on

// A pipe may leak for a whole level and a stream or a lying bonus is held
// while the player plays: an hour of emission is far beyond any of them.
constexpr float kHeldEmission = 3600;
constexpr float kDt = 1.0f / 60;

// The scripts compiled from assets/particles into the two archives, as the
// data builder packs them, and the game's two managers loaded from them.
class EffectsData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing_support::TempDir;
    std::map<std::string, databuild::ArchiveWriter> writers{{"data", {}}, {"gdata", {}}};
    for (const auto& entry : fs::directory_iterator(fs::path(DRAINFALL_SOURCE_DIR) / "assets" / "particles")) {
      std::string file = entry.path().filename().string();
      if (!file.ends_with(".pss.txt")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      auto result = databuild::CompileParticleScript(text, file);
      ASSERT_TRUE(result.ok()) << result.error;
      std::string error;
      ASSERT_TRUE(writers.at(result.archive).Add(file.substr(0, file.size() - 4), result.bytes, &error)) << error;
    }
    for (auto& [name, writer] : writers) {
      std::string error;
      ASSERT_TRUE(writer.Write(dir_->Path() / (name + ".fgg"), &error)) << error;
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(data_.Open((dir_->Path() / "data.fgg").string())) << data_.Error();
    ASSERT_TRUE(gdata_.Open((dir_->Path() / "gdata.fgg").string())) << gdata_.Error();
    global_.LoadScripts(data_);
    global_.LoadScripts(gdata_);
    level_.LoadScripts(gdata_);
    particles::ResetParticleRandom();
  }

  ParticleManager& ManagerOf(const Effect& e) { return e.holder == Holder::Level ? level_ : global_; }

  static testing_support::TempDir* dir_;
  plat::Archive data_, gdata_;
  ParticleManager global_, level_;
};
testing_support::TempDir* EffectsData::dir_ = nullptr;

bool AllFinite(const ParticleSystem& s) {
  for (const auto& p : s.LiveParticles())
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Scale) || !std::isfinite(p.Frame)) return false;
  return true;
}

TEST_F(EffectsData, EveryEffectTheGameSpawnsIsAWholeRecordItsManagerFinds) {
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.name);
    EXPECT_GE(ManagerOf(e).FindScript(e.name), 0);
    // The global manager reads both archives; the record must sit in one of them.
    auto bytes = gdata_.ReadRecord(e.name);
    if (!bytes && e.holder == Holder::Global) bytes = data_.ReadRecord(e.name);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), particles::ParticleScript::kRecordSize);
  }
}

TEST_F(EffectsData, HeldEffectsKeepEmittingWhileMovedAndStayUnderTheParticleLimit) {
  for (const Effect& e : kEffects) {
    if (e.use != Use::Held) continue;
    SCOPED_TRACE(e.name);
    ParticleManager& manager = ManagerOf(e);
    ParticleSystem* s = manager.Spawn(e.name, {200, 400});
    ASSERT_NE(s, nullptr);
    // A holder keeps the pointer: the manager must never free it while held.
    EXPECT_GE(s->Script.EmitDuration, kHeldEmission);
    // Three seconds carried along like a walking hero, then three standing.
    for (int i = 0; i < 360; ++i) {
      if (i < 180) s->X += 180 * kDt;
      manager.Update(kDt);
      ASSERT_EQ(manager.Items(manager.Count() - 1), s);
    }
    EXPECT_GT(s->ParticleCount, 0);
    EXPECT_LT(s->ParticleCount, s->Capacity);  // a full pool would silently drop drops
    EXPECT_TRUE(AllFinite(*s));
    s->Stop(true);
    manager.Update(kDt);
    EXPECT_EQ(manager.Count(), 0);
  }
}

TEST_F(EffectsData, OneShotEffectsShowParticlesAndEndByThemselves) {
  for (const Effect& e : kEffects) {
    if (e.use != Use::Once) continue;
    SCOPED_TRACE(e.name);
    ParticleManager& manager = ManagerOf(e);
    ParticleSystem* s = manager.Spawn(e.name, {400, 300});
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 6; ++i) manager.Update(kDt);
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_GT(s->ParticleCount, 0);
    EXPECT_TRUE(AllFinite(*s));
    // Left alone, a spawned-and-forgotten effect must free its slot (100 at most).
    for (int i = 0; i < 600 && manager.Count() > 0; ++i) manager.Update(kDt);
    EXPECT_EQ(manager.Count(), 0);
  }
}

}  // namespace

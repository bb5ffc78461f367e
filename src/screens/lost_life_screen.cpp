// A life lost: a moment's pause, then the plumber is back at the start, blinking.
#include "game/level_controller.h"
#include "particles/particle_manager.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

// Runs the short break between losing a life and playing on. Enter raises the flag and plays the
// sound; Update waits on the menu's FadePos, not on StateTimer, and past 0.6 it leaves the state,
// respawns the plumber with two seconds of blinking and goes back to Playing. The life itself is
// taken off in Leave.
constexpr float kPauseSeconds = 0.6f;
constexpr float kBlinkSeconds = 2.0f;

class LostLifeScreen : public SceneScreen {
 public:
  explicit LostLifeScreen(ScreenHost& host) : SceneScreen(host, false) {}

  void Enter() override {
    Host().Round().LifeLost = true;
    Host().Round().StateTimer = 0;
    Host().PlaySound("lostlife");
  }
  void Update() override {
    ScreenHost& host = Host();
    if (host.Menu().FadePos > kPauseSeconds) {
      host.Menu().LeaveState(ScreenState::LostLife);
      if (Plumber* a = host.Level().PlumberRef) {
        a->Respawn();
        a->BlinkTime = kBlinkSeconds;
      }
      host.Menu().EnterStateQuiet(ScreenState::Playing);
    }
  }
  void Leave() override {
    ScreenHost& host = Host();
    // PlayingScreen acts on this flag in its Update, so it must be down before play resumes. That
    // screen picks LostLife only with 2 or more lives: 2 become 1 here.
    host.Round().LifeLost = false;
    host.SetLives(host.GetLives() - 1);
    if (particles::ParticleManager* effects = host.Particles())
      effects->Spawn("life_change.pss", {224, 44});  // over the HUD lives
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::LostLife, ScreenState::ExitToMenu); }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }
};

}  // namespace

std::unique_ptr<Screen> MakeLostLifeScreen(ScreenHost& host) { return std::make_unique<LostLifeScreen>(host); }

}  // namespace screens

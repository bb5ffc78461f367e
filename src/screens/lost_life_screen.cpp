// A life lost: a moment's pause, then the plumber is back at the start, blinking.
#include "game/game_level.h"
#include "particles/particle_manager.h"
#include "screens/game_menu.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

constexpr float kPauseSeconds = 0.6f;
constexpr float kBlinkSeconds = 2.0f;

class TLostLifeScreen : public TSceneScreen {
 public:
  explicit TLostLifeScreen(TScreenHost& host) : TSceneScreen(host, false) {}

  void Enter() override {
    Host().Round().LifeLost = true;
    Host().Round().StateTimer = 0;
    Host().PlaySound("lostlife");
  }
  void Update() override {
    TScreenHost& host = Host();
    if (host.Menu().FadePos > kPauseSeconds) {
      host.Menu().LeaveState(gsLostLife);
      if (TActor* a = host.Level().Actor) {
        a->Respawn();
        a->BlinkTime = kBlinkSeconds;
      }
      host.Menu().EnterStateQuiet(gsPlaying);
    }
  }
  void Leave() override {
    TScreenHost& host = Host();
    host.Round().LifeLost = false;
    host.SetLives(host.GetLives() - 1);
    if (particles::TXParticleManager* effects = host.Particles()) effects->Spawn("life_change.pss", {224, 44});  // over the HUD lives
  }
  bool CloseRequested() override { return AskToLeave(gsLostLife, gsExitToMenu); }
  const TSparkleRow& Sparkles() const override { return kSparklesInGame; }
};

}  // namespace

std::unique_ptr<TScreen> MakeLostLifeScreen(TScreenHost& host) { return std::make_unique<TLostLifeScreen>(host); }

}  // namespace screens

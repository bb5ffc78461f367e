// The last level done: the plumber celebrates, the picture of the cleared
// board follows, then the score.
#include "game/level_controller.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

// Seconds since Enter: the celebration holds for 4, the picture of the cleared board for the next
// 5.
constexpr float kBoardAfter = 4.0f, kScoreAfter = 9.0f;

class EndGameScreen : public SceneScreen {
 public:
  explicit EndGameScreen(ScreenHost& host) : SceneScreen(host, false) {}

  void Enter() override {
    ScreenHost& host = Host();
    host.Round().StateTimer = 0;
    // Update clears the board only while this is false; left true from an earlier game, it would
    // skip the step.
    host.Round().BoardCleared = false;
    host.PlaySound("endgame");
    host.Bank().StopMusic(host.Bank().Music2);
    host.Bank().PlayMusic(host.Bank().Music3);
  }
  void Update() override {
    ScreenHost& host = Host();
    RoundState& round = host.Round();
    round.StateTimer += FrameTime();
    if (round.StateTimer > kBoardAfter && !round.BoardCleared) {
      round.BoardCleared = true;
      // The loop passes over the sprite named cursor, so the pointer stays as it was.
      for (Sprite* s : host.Sprites().Sprites())
        if (s->Name() != "cursor") s->SetVisible(false);
      host.Sprites().FreeDead();
      host.Level().BackgroundImage = nullptr;
    }
    // StateTimer runs on past 4 without a reset, so both limits count from the same start.
    if (round.StateTimer > kScoreAfter) host.Menu().EnterState(ScreenState::YourScore);
  }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }
};

}  // namespace

std::unique_ptr<Screen> MakeEndGameScreen(ScreenHost& host) { return std::make_unique<EndGameScreen>(host); }

}  // namespace screens

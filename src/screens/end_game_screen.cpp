// The last level done: the plumber celebrates, the picture of the cleared
// board follows, then the score.
#include "game/game_level.h"
#include "screens/game_menu.h"
#include "screens/globals.h"
#include "screens/screen_factories.h"
#include "screens/sound_bank.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

constexpr float kBoardAfter = 4.0f, kScoreAfter = 9.0f;

class TEndGameScreen : public TSceneScreen {
 public:
  explicit TEndGameScreen(TScreenHost& host) : TSceneScreen(host, false) {}

  void Enter() override {
    TScreenHost& host = Host();
    host.Round().StateTimer = 0;
    host.Round().BoardCleared = false;
    host.PlaySound("endgame");
    host.Bank().StopMusic(host.Bank().Music2);
    host.Bank().PlayMusic(host.Bank().Music3);
  }
  void Update() override {
    TScreenHost& host = Host();
    TRoundState& round = host.Round();
    round.StateTimer += FrameTime;
    if (round.StateTimer > kBoardAfter && !round.BoardCleared) {
      round.BoardCleared = true;
      for (TSprite* s : host.Sprites().Sprites())
        if (s->Name() != "cursor") s->SetVisible(false);
      host.Sprites().FreeDead();
      host.Level().BackgroundImage = nullptr;
    }
    if (round.StateTimer > kScoreAfter) host.Menu().EnterState(gsYourScore);
  }
  const TSparkleRow& Sparkles() const override { return kSparklesTop; }
};

}  // namespace

std::unique_ptr<TScreen> MakeEndGameScreen(TScreenHost& host) { return std::make_unique<TEndGameScreen>(host); }

}  // namespace screens

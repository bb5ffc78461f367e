// The difficulty of a new game: its lives, then the story or the level map.
#include <array>
#include <cstdint>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

// Lives a new game starts with: easy, medium, hard.
constexpr std::array<std::int32_t, 3> kInitialLives{10, 5, 3};

class DifficultyScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    const char* const buttons[] = {"b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"};
    for (int d = 0; d < 3; ++d) OnClick(buttons[d], [this, d] { Choose(d); });
    OnClick("b_choosedif_back", [this] { Go(ScreenState::ChooseDifficulty, ScreenState::MainMenu); });
    SlideFromTop("scr_choosedif");
  }
  void Enter() override { Host().ShowForm("scr_choosedif"); }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_choosedif_back");
  }
  void Leave() override { Host().HideForm("scr_choosedif"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::ChooseDifficulty, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesOptions; }

 private:
  void Choose(int d) {
    Session().Difficulty = std::uint8_t(d);
    Host().SetLives(kInitialLives[d]);
    Host().GameStarts();
    // Go plays the one "check" of the click.
    Go(ScreenState::ChooseDifficulty, Settings().ShowStory ? ScreenState::Story : ScreenState::LevelMap);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeDifficultyScreen(ScreenHost& host) { return std::make_unique<DifficultyScreen>(host); }

}  // namespace screens

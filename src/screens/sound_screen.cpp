// Sound settings: music and effects volume in ten steps each.
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

using plat::gui::Gauge;

constexpr int kVolumeStep = 25, kMaxVolume = 250;

// Each minus or plus button runs ChangeMusic or ChangeEffects, which change the setting in place
// through Step, then bring the gauge into line and play a click. Enter sets all gauges and buttons
// at once, as the settings may differ from what the form last showed.
class SoundScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_sound_back", [this] { Go(CurrentState(), ScreenState::Options); });
    OnClick("b_sound_musicmin", [this] { ChangeMusic(-kVolumeStep); });
    OnClick("b_sound_musicmax", [this] { ChangeMusic(kVolumeStep); });
    OnClick("b_sound_fxmin", [this] { ChangeEffects(-kVolumeStep); });
    OnClick("b_sound_fxmax", [this] { ChangeEffects(kVolumeStep); });
    SlideFromRight("scr_sound");
  }
  void Enter() override {
    Host().ShowForm("scr_sound");
    RefreshVolumeButtons();
  }
  void Update() override {
    // Escape goes through the button, so both ways back share one handler.
    if (Released(plat::vk::Escape)) Click("b_sound_back");
  }
  void Leave() override { Host().HideForm("scr_sound"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::SoundOptions, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesSettings; }

 private:
  void RefreshVolumeButtons() {
    auto& s = Settings();
    Host().Ctl<Gauge>("bar_music").Value = s.MusicVolume;
    Host().Ctl<Gauge>("bar_fx").Value = s.EffectsVolume;
    Host().C("b_sound_musicmax").Enabled = s.MusicVolume < kMaxVolume;
    Host().C("b_sound_musicmin").Enabled = s.MusicVolume > 0;
    Host().C("b_sound_fxmax").Enabled = s.EffectsVolume < kMaxVolume;
    Host().C("b_sound_fxmin").Enabled = s.EffectsVolume > 0;
  }

  // One step of a volume; the button at the end of its range goes grey.
  void Step(int& v, int delta, const char* minButton, const char* maxButton) {
    const bool lower = delta < 0;
    if (lower ? v > 0 : v < kMaxVolume) {
      // Both buttons come back after a move, since leaving one end frees the button there; the
      // test below then greys the one that has run out. From 225 a plus gives 250: both on, then
      // the plus button off. At 250 a further plus changes nothing.
      v += delta;
      Host().C(minButton).Enabled = true;
      Host().C(maxButton).Enabled = true;
    }
    if (lower ? v <= 0 : v >= kMaxVolume) Host().C(lower ? minButton : maxButton).Enabled = false;
  }

  void ChangeMusic(int delta) {
    int& v = Settings().MusicVolume;
    Step(v, delta, "b_sound_musicmin", "b_sound_musicmax");
    // Music may be sounding now, so the modules get the new volume at once; an effect takes its
    // volume when it starts.
    Host().Bank().SetMusicVolume(v);
    Host().Ctl<Gauge>("bar_music").Value = v;
    Host().PlaySound("check");
  }

  void ChangeEffects(int delta) {
    int& v = Settings().EffectsVolume;
    Step(v, delta, "b_sound_fxmin", "b_sound_fxmax");
    Host().Ctl<Gauge>("bar_fx").Value = v;
    Host().PlaySound("check");  // at the new volume
  }
};

}  // namespace

std::unique_ptr<Screen> MakeSoundScreen(ScreenHost& host) { return std::make_unique<SoundScreen>(host); }

}  // namespace screens

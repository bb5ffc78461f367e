#pragma once
// The main window: owns the device and everything drawn with it, runs the
// start-up sequence, one frame per timer tick, and the closing sequence. The
// screens reach it through ScreenHost; the level through AppLevelHost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_host.h"
#include "game/level_controller.h"
#include "particles/particle_manager.h"
#include "persist/config_file.h"
#include "persist/replay_file.h"
#include "persist/window_place.h"
#include "platform/core/archive.h"
#include "platform/core/events.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "platform/sound/sound_system.h"
#include "screens/key_tables.h"
#include "screens/menu_sprites.h"
#include "screens/pad_keys.h"
#include "screens/screen_flow.h"
#include "screens/screen_host.h"
#include "screens/sound_bank.h"
#include "share/share_screen.h"
#include "sprites/sprite.h"

struct StartOptions {
  bool headless = false;
  bool software = false;
  long long seed = -1;  // the random generator's seed; -1 seeds from the clock
};

class App : public screens::ScreenHost {
 public:
  App() = default;
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The start-up sequence. False when the game cannot start (the player has
  // been told why); the program then ends.
  bool Start(const StartOptions& options);
  // One frame: measures the frame time, runs the current screen and draws it.
  void RunFrame();
  // Every 100 ms: the screen's slow timer (the share screen's count-down).
  void RunSlowTimer();

  // Window and input events, in the order the system delivers them.
  void HandleEvent(const plat::InputEvent& event);
  // A close request (close box, the share screen's exit); closes when allowed.
  void Close() override;
  bool MayClose();
  void FinishClosing();

  bool Terminated() const { return terminated_; }
  // What start-up was doing (for a failure that ends it with an exception).
  const std::string& StartStep() const { return startStep_; }
  bool TimerEnabled() const { return timerEnabled_; }

  // ScreenHost
  plat::gui::GuiRoot& Gui() override { return gui_; }
  plat::Canvas& Canvas() override { return *canvas_; }
  plat::ImageSet& Images() override { return *images_; }
  plat::FontSet& Fonts() override { return *fonts_; }
  plat::Device& Device() override { return device_; }
  SpriteEngine& Sprites() override { return *sprites_; }
  LevelController& Level() override { return *level_; }
  ScreenFlow& Menu() override { return menu_; }
  SoundBank& Bank() override { return bank_; }
  screens::KeyTables& Keys() override { return keys_; }
  persist::SavedSettings& Settings() override { return settings_; }
  GameSession& Session() override { return session_; }
  screens::MenuState& MenuMemory() override { return menuMemory_; }
  float FrameTime() const override { return clock_.FrameTime; }
  particles::ParticleManager* Particles() override { return effects_.get(); }
  ShareScreen* Share() override { return share_.get(); }
  MenuCursor* Cursor() override { return cursor_; }
  // SoundSink: into the sound bank at the saved effects volume.
  void PlaySound(const std::string& name) override;
  // Writes "Config.cfg" from the live settings; a failure is reported once
  // (quietly: logged only, for when no message box can be shown).
  void SaveConfig() override;
  void SaveConfig(bool quietly);
  // Writes "Config.cfg" when anything it holds changed since it was last
  // written or read: a new or deleted profile, a score in a table, a setting.
  void SaveIfChanged();
  bool Headless() const override { return headless_; }
  float MouseX() const override { return mouseX_; }
  float MouseY() const override { return mouseY_; }
  bool PadConnected() const override { return pads_.Connected(); }
  void GameStarts() override;

  // Replays (app_replay.cpp). Every game is recorded from the moment its
  // difficulty is chosen until it is over, won or left, and written to
  // replays/last.dfr in the save folder.
  // Sets the game up to play a replay instead of the player (after Start):
  // the replay's profile, settings and bindings, nothing ever saved, the
  // difficulty screen on view. The host then clicks the difficulty and feeds
  // the frames; ReplayDifficultyButton names the control.
  void PrepareReplay(persist::Replay replay);
  std::string ReplayDifficultyButton() const;
  const persist::Replay* PlayingReplay() const { return playing_ ? &*playing_ : nullptr; }
  // How the replay's hashes compared so far.
  struct ReplayCheck {
    std::size_t compared = 0;
    std::optional<std::uint32_t> firstDifference;  // the first frame whose hash differed
  };
  const ReplayCheck& Check() const { return check_; }
  bool ReplayRunning() const { return replayRunning_; }
  std::uint32_t PlayedFrames() const { return playedFrames_; }
  // The hash of everything the game's course depends on.
  std::uint64_t StateHash() const;
  // Frames between two state hashes.
  static constexpr std::uint32_t kHashEvery = 60;

  void LoadConfig();
  // The level controller, or null before start-up has made it.
  LevelController* LevelOrNull() { return level_.get(); }

  bool LogStates = false;  // headless runs: print each state as it is entered
  bool LogSounds = false;  // and each sound effect as it is played

 private:
  persist::SavedSettings settings_;
  GameSession session_;
  screens::MenuState menuMemory_;
  screens::FrameClock clock_;
  plat::Device device_;
  std::unique_ptr<plat::Canvas> canvas_;
  std::unique_ptr<plat::ImageSet> images_;
  std::unique_ptr<plat::FontSet> fonts_;
  plat::Archive dataArchive_, gameArchive_, pagesArchive_;
  plat::gui::GuiRoot gui_;
  plat::SoundSystem sound_;
  SoundBank bank_{sound_};
  screens::KeyTables keys_;
  std::unique_ptr<particles::ParticleManager> effects_;
  std::unique_ptr<SpriteEngine> sprites_;
  MenuCursor* cursor_ = nullptr;  // belongs to the sprite engine
  AppLevelHost levelHost_{*this};
  std::unique_ptr<LevelController> level_;
  ScreenFlow menu_;
  std::unique_ptr<plat::ImageSet> sharePictures_;
  std::unique_ptr<ShareScreen> share_;

  bool DeviceInitialize(std::string* error);
  // "Window.cfg" beside the settings: where the window opens, and where it
  // stood when the settings were last written.
  void LoadWindowPlace(plat::DeviceOptions& options);
  void SaveWindowPlace();
  void FailFrame(const std::string& what);
  // A pad event becomes the key events a keyboard player would make.
  void HandlePadEvent(const plat::InputEvent& e);
  screens::PadBindings PadActionKeys() const;

  screens::PadKeys pads_;
  // A short note when a pad comes or goes, drawn over every screen.
  std::string padNote_;
  float padNoteTime_ = 0;  // seconds left on screen
  void DrawPadNote();
  // The on-screen keyboard (a control of gui_): a pad's A on an empty edit
  // opens it; while open it takes every key.
  plat::gui::OnScreenKeyboard* keyboard_ = nullptr;
  bool injecting_ = false;  // its Done is passing Enter on to the screen
  bool RouteToKeyboard(const plat::InputEvent& e);
  bool terminated_ = false;
  bool timerEnabled_ = false;
  bool headless_ = false;
  bool saveFailureShown_ = false;
  persist::WindowPlace savedPlace_;
  std::vector<std::string> savedLines_;  // what "Config.cfg" holds, as far as this run knows
  std::string startNotice_;              // shown once on the first frame (a damaged settings file)
  std::string startStep_ = "starting";
  std::string configLocked_;             // a settings file that is there but cannot be read: never saved over
  float mouseX_ = -100, mouseY_ = -100;  // off screen until the mouse moves
  int loggedState_ = -1;
  int swallowedKey_ = 0;  // went down as a window key (F11, Alt+Enter): its release is no menu key

  // Replays: the game being recorded, the events it received since its last
  // frame, the replay being played and where it stands.
  std::optional<persist::Replay> recording_;
  std::vector<plat::InputEvent> pendingEvents_;
  int eventDepth_ = 0;    // HandleEvent calling itself (pads, the on-screen keyboard): only the outer call is input
  bool inFrame_ = false;  // events RunFrame makes (a pad's repeats) are not input either
  bool gameWon_ = false;  // the recorded game reached its end screen
  std::optional<persist::Replay> playing_;
  bool replayRunning_ = false;  // the replay's game has started
  std::uint32_t playedFrames_ = 0;
  std::size_t nextHash_ = 0;
  ReplayCheck check_;
  void RecordInput(const plat::InputEvent& e);
  void BeginFrameRecord(std::uint32_t ms);
  void EndFrameRecord();
  void FinishRecording();
};

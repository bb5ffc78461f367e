#pragma once
// The main window: owns the device and everything drawn with it, runs the
// start-up sequence, one frame per timer tick, and the closing sequence.
#include <cstdio>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/key_tables.h"
#include "app/level_host.h"
#include "game/game_level.h"
#include "app/protected_value.h"
#include "app/sound_bank.h"
#include "particles/particle_manager.h"
#include "screens/menu_sprites.h"
#include "sprites/sprite.h"
#include "platform/core/archive.h"
#include "platform/core/events.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "platform/sound/sound_system.h"
#include "screens/game_menu.h"
#include "share/share_screen.h"

struct StartOptions {
  bool headless = false;
  bool software = false;
  long long seed = -1;  // the random generator's seed; -1 seeds from the clock
};

class TForm1 {
 public:
  TForm1();
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The start-up sequence. False when the game cannot start (the player has
  // been told why); the program then ends.
  bool FormCreate(const StartOptions& options);
  // One frame: measures FrameTime, runs the current screen and draws it.
  void TimerTimer();
  void DeviceRender();
  // Every 100 ms: the share screen's count-down.
  void Timer1Timer();

  // Window and input events, in the order the system delivers them.
  void HandleEvent(const plat::InputEvent& event);
  // A close request (close box, the share screen's exit); closes when allowed.
  void Close();
  bool FormCloseQuery();
  void FormClose();

  bool Terminated() const { return terminated_; }
  bool TimerEnabled() const { return timerEnabled_; }

  int GetScore() const { return int(score_.Get()); }
  void SetScore(int v) { score_.Set(v); }
  int GetLives() const { return int(lives_.Get()); }
  void SetLives(int v) { lives_.Set(v); }
  void AdvanceStateTimer() { StateTimer += FrameTime; }

  void PlaySound(const std::string& name) {
    if (LogSounds) std::printf("sound %s\n", name.c_str());
    Bank.PlaySound(name, Settings.EffectsVolume);
  }
  // Writes "Config.cfg" from the live settings; a failure is reported once.
  void SaveConfig();
  void LoadConfig();

  // A control of the screen layouts by name. When the layouts lack it, a
  // detached stand-in answers, so a missing control never stops the game.
  plat::gui::Control& C(const std::string& name) {
    if (auto* c = GuiBase.Find(name)) return *c;
    static plat::gui::Panel standIn{"(missing)"};
    return standIn;
  }
  template <class T>
  T& Ctl(const std::string& name) {
    if (auto* c = dynamic_cast<T*>(GuiBase.Find(name))) return *c;
    static T standIn{"(missing)"};
    return standIn;
  }
  void ShowForm(const std::string& name);
  void HideForm(const std::string& name);

  // The cursor is drawn by the game; screens show and hide it.
  void SetCursorVisible(bool on) {
    if (Cursor) Cursor->SetVisible(on);
  }
  bool CursorVisible() const { return Cursor && Cursor->Visible(); }
  float MouseX() const { return mouseX_; }
  float MouseY() const { return mouseY_; }

  // Components.
  plat::Device Device;
  std::unique_ptr<plat::Canvas> MyCanvas;
  std::unique_ptr<plat::ImageSet> Images;
  std::unique_ptr<plat::FontSet> Fonts;
  plat::Archive Archive, Archive2, Archive3;
  plat::gui::GuiRoot GuiBase;
  plat::SoundSystem Sound;
  TSoundBank Bank{Sound};

  app::KeyTables Keys;
  std::unique_ptr<particles::TXParticleManager> ParticleManager;
  std::unique_ptr<TSpriteEngine> SpriteEngine;
  TCursor* Cursor = nullptr;           // belongs to the sprite engine
  TSpriteRef<TMenuSprite> LogoSprite;  // while the logo shows
  TLevelHost LevelHost{*this};
  std::unique_ptr<TGameLevel> GameLevel;
  TSpriteRef<TPrompt> LevelMapPrompt;  // the arrow over the chosen level
  TGameMenu Menu;
  std::unique_ptr<plat::ImageSet> SharePictures;
  std::unique_ptr<TShareScreen> ShareScreen;

  int HelpPage = 0;
  float StateTimer = 0;
  float CountUpTime = 0;
  bool LevelFinished = false, LifeLost = false, BoardCleared = false, ShareMouseDown = false;
  bool LogStates = false;  // headless runs: print each state as it is entered
  bool LogSounds = false;  // and each sound effect as it is played

  // Shell and message services the game uses (headless runs swap them).
  bool Headless() const { return headless_; }

 private:
  bool DeviceInitialize(std::string* error);
  void DrawEffects(int dx, int dy);
  void DrawMenuScreen(bool help);
  void MenuEnding(int dx, int dy);
  void DrawCursor();
  void MoveSprites();
  void DrawScene(bool frozen);
  void FailFrame(const std::string& what);

  TProtectedValue score_, lives_;
  bool terminated_ = false;
  bool timerEnabled_ = false;
  bool headless_ = false;
  bool saveFailureShown_ = false;
  std::string startNotice_;  // shown once on the first frame (a damaged settings file)
  float mouseX_ = -100, mouseY_ = -100;  // off screen until the mouse moves
  int loggedState_ = -1;
};

#pragma once
// What the screens need of the main window, as the level reaches it through
// LevelHost: its parts (GUI, canvas, pictures, sprites, the level, the
// screen controller, sound, keys, effects), the game being played, the saved
// settings, and the few window services a screen calls (save, close, cursor).
#include <cstdint>
#include <string>

#include "game/game_session.h"
#include "game/sound_sink.h"
#include "platform/gui/gui.h"

namespace plat {
class Canvas;
class Device;
class FontSet;
class ImageSet;
}  // namespace plat
namespace particles {
class ParticleManager;
}
class MenuCursor;
class LevelController;
class ScreenFlow;
class ShareScreen;
class SoundBank;
class SpriteEngine;
namespace persist {
struct SavedSettings;
}

namespace screens {

struct KeyTables;

// What the menus remember from one screen to the next (never saved).
struct MenuState {
  std::uint8_t ShownTable = 0;  // the high-score table on view
  // The row (0..9) of table ShownTable that the last finished game's score
  // went into, drawn highlighted on the high-score screen that follows; -1
  // when no new entry waits to be shown (that screen takes it when it comes in).
  int NewScoreRow = -1;
  float ShineTimer = 0;  // seconds until the next menu sparkle
  std::int32_t StoryPage = 0;
};

// The frame clock: how long the last frame took.
struct FrameClock {
  float FrameTime = 0;         // seconds since the previous frame, at most 0.1
  std::uint32_t LastTick = 0;  // tick count of the previous frame, 0 = none yet
};

class ScreenHost : public virtual SoundSink {
 public:
  virtual ~ScreenHost() = default;

  virtual plat::gui::GuiRoot& Gui() = 0;
  virtual plat::Canvas& Canvas() = 0;
  virtual plat::ImageSet& Images() = 0;
  virtual plat::FontSet& Fonts() = 0;
  virtual plat::Device& Device() = 0;
  virtual SpriteEngine& Sprites() = 0;
  virtual LevelController& Level() = 0;
  virtual ScreenFlow& Menu() = 0;
  virtual SoundBank& Bank() = 0;
  virtual KeyTables& Keys() = 0;
  // Settings, high-score tables, profiles and key bindings: everything
  // "Config.cfg" keeps.
  virtual persist::SavedSettings& Settings() = 0;
  virtual GameSession& Session() = 0;
  virtual MenuState& MenuMemory() = 0;
  // Seconds since the previous frame, at most 0.1.
  virtual float FrameTime() const = 0;
  // May be missing (start-up not that far, or no share screen in this build).
  virtual particles::ParticleManager* Particles() = 0;
  virtual ShareScreen* Share() = 0;
  virtual MenuCursor* Cursor() = 0;

  // Writes "Config.cfg" from the live settings.
  virtual void SaveConfig() = 0;
  // A close request; the window closes when the current screen allows it.
  virtual void Close() = 0;
  // A headless run: no window, a fixed clock.
  virtual bool Headless() const = 0;
  virtual float MouseX() const = 0;
  virtual float MouseY() const = 0;
  // A game controller is plugged in (or a scripted one).
  virtual bool PadConnected() const { return false; }
  // The difficulty is chosen: a game starts here (it is recorded from this
  // moment, and a replay takes up its state here).
  virtual void GameStarts() {}

  RoundState& Round() { return Session().Round; }
  int GetScore() { return int(Session().Score.Get()); }
  void SetScore(int score) { Session().Score.Set(score); }
  int GetLives() { return int(Session().Lives.Get()); }
  void SetLives(int lives) { Session().Lives.Set(lives); }

  // A control of the screen layouts by name. When the layouts lack it, a
  // detached stand-in answers, so a missing control never stops the game.
  plat::gui::Control& C(const std::string& name) {
    if (auto* c = Gui().Find(name)) return *c;
    static plat::gui::Panel standIn{"(missing)"};
    return standIn;
  }
  template <class T>
  T& Ctl(const std::string& name) {
    if (auto* c = Gui().FindAs<T>(name)) return *c;
    static T standIn{"(missing)"};
    return standIn;
  }
  void ShowForm(const std::string& name) {
    plat::gui::Control& f = C(name);
    f.Visible = true;
    f.BringToFront();
  }
  void HideForm(const std::string& name) {
    plat::gui::Control& f = C(name);
    f.Visible = false;
    f.SendToBack();
  }
  // The cursor is drawn by the game; screens show and hide it.
  void SetCursorVisible(bool on);
  bool CursorVisible();
};

}  // namespace screens

#pragma once
// What the screens need of the main window, as the level reaches it through
// LevelHost: its parts (GUI, canvas, pictures, sprites, the level, the
// screen controller, sound, keys, effects), the score and lives, and the
// few window services a screen calls (save, close, cursor).
#include <string>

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

namespace screens {

struct KeyTables;

// The round being played, shared by the screens and the level's host.
struct RoundState {
  float StateTimer = 0;        // seconds into the current timed screen
  bool LevelFinished = false;  // every pipe repaired
  bool LifeLost = false;
  bool BoardCleared = false;  // the end-of-game picture has replaced the level
};

class ScreenHost {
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
  virtual RoundState& Round() = 0;
  // May be missing (start-up not that far, or no share screen in this build).
  virtual particles::ParticleManager* Particles() = 0;
  virtual ShareScreen* Share() = 0;
  virtual MenuCursor* Cursor() = 0;

  virtual int GetScore() const = 0;
  virtual void SetScore(int score) = 0;
  virtual int GetLives() const = 0;
  virtual void SetLives(int lives) = 0;

  virtual void PlaySound(const std::string& name) = 0;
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

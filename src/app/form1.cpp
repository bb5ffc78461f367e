#include "app/form1.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "app/sparkle_points.h"
#include "game/booble.h"
#include "common/rounding.h"
#include "platform/core/game_folders.h"
#include "platform/core/keys.h"
#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "screens/screens.h"

namespace {
constexpr float kMaxFrameTime = 0.1f;  // a stall never moves the game more than this
constexpr float kCursorHotX = 5.0f, kCursorHotY = 7.0f;
}  // namespace

TForm1::TForm1() { Form1 = this; }

TForm1::~TForm1() {
  // Textures belong to the renderer: drop them before the device goes.
  ShareScreen.reset();
  SharePictures.reset();
  GameLevel.reset();
  ParticleManager.reset();
  SpriteEngine.reset();
  Fonts.reset();
  Images.reset();
  MyCanvas.reset();
  Sound.Shutdown();
  Device.Finalize();
  if (Form1 == this) Form1 = nullptr;
}

bool TForm1::DeviceInitialize(std::string* error) {
  Images = std::make_unique<plat::ImageSet>(Device.Renderer());
  Fonts = std::make_unique<plat::FontSet>();
  // Pictures, then fonts, archive by archive; the first failure stops it all.
  for (plat::Archive* archive : {&Archive, &Archive2, &Archive3}) {
    if (!Images->LoadFromArchive(*archive, error) || !Fonts->LoadFromArchive(*archive, error)) {
      if (error) *error = archive->Path() + ": " + *error;
      return false;
    }
  }
  return true;
}

bool TForm1::FormCreate(const StartOptions& options) {
  headless_ = options.headless;
  // 1. Numbers with '.'; the random generator from the clock.
  std::setlocale(LC_NUMERIC, "C");
  if (options.seed >= 0)
    std::srand(unsigned(options.seed));  // reproducible runs
  else
    std::srand(unsigned(std::time(nullptr)) ^ unsigned(SDL_GetPerformanceCounter()));

  // 2. The device, then every picture and font of the three archives.
  auto fail = [this](const std::string& why) {
    SDL_Log("start-up failed: %s", why.c_str());
    // The player (or a packager) learns which file is to blame.
    plat::ShowMessage("Drainfall", "Failed to initialize device!\n\n" + why, plat::MessageKind::Error);
    CurrentState = gsShare;
    terminated_ = true;
    return false;
  };
  std::string error;
  if (!Archive.Open("Data\\data.fgg")) return fail(Archive.Error());
  if (!Archive2.Open("Data\\gdata.fgg")) return fail(Archive2.Error());
  // Nothing is ever written back, so an installed, read-only copy opens it for reading.
  if (!Archive3.Open("data\\data1.fgg", plat::Archive::Mode::Update) &&
      !Archive3.Open("data\\data1.fgg", plat::Archive::Mode::ReadOnly))
    return fail(Archive3.Error());
  plat::DeviceOptions deviceOptions;
  deviceOptions.headless = options.headless;
  deviceOptions.software = options.software;
  deviceOptions.iconFile = plat::ResolvePath("icons\\drainfall-64.png").string();
  if (!Device.Initialize(deviceOptions, &error)) return fail(error);
  MyCanvas = std::make_unique<plat::Canvas>(Device.Renderer());
  if (!DeviceInitialize(&error)) return fail(error);
  timerEnabled_ = true;

  // 3. The screen layouts. Without them no screen has a button, not even one
  // to leave the game, so a missing or broken file stops the start like the
  // other data files do.
  {
    plat::Archive gfx;
    if (!gfx.Open("Data\\gfx.fgg")) return fail(gfx.Error());
    if (!GuiBase.LoadFromArchive(gfx, &error)) return fail(error);
    if (GuiBase.Children().empty()) return fail(gfx.Path() + ": holds no screen layouts");
  }
  // 4. The screen controller and its buttons.
  screens::WireButtons(*this);
  // 5. Sound: silent when there is no device.
  if (!options.headless) Sound.Init();
  Bank.SoundCount = 0;
  Bank.Sounds.clear();
  // 6. Every bindable key is free.
  Keys.ResetFreeSets();
  // 7-9. Defaults: settings, tables, profiles, keys.
  Settings = persist::SavedSettings{};
  SetScore(0);
  Settings.Players.assign(1, persist::TGamePlayer{"", 0, 0});
  DefaultKeys = {37, 39, 38, 32, 17};
  Settings.BoundKeys = DefaultKeys;
  Settings.BoundKeyCount = 5;
  // 10. The saved file.
  LoadConfig();
  // 11. Bound keys are no longer free.
  for (int i = 0; i < Settings.BoundKeyCount; ++i) Keys.TakeKey(Settings.BoundKeys[i]);
  // 12-13. The display as saved.
  if (Settings.FullScreen && !Device.SetFullScreen(true)) Settings.FullScreen = false;
  MyCanvas->SetAntialias(Settings.Antialias);
  Images->SetSmooth(Settings.Antialias);
  Device.SetVSync(Settings.VSync);
  // 14. One sprite engine for the menus and the level.
  SpriteEngine = std::make_unique<TSpriteEngine>(MyCanvas.get(), Images.get());
  // 15. The name shown and sent is the current profile's.
  Settings.PlayerName = Settings.Players[Settings.CurrentPlayer].Name;
  // 16-17. Music and effects.
  Bank.LoadMusic(Settings.MusicVolume);
  Bank.PlayMusic(Bank.Music1);
  Bank.LoadSounds();
  // 18. The game draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  // 19. The effects, drawn with the "particles" picture.
  ParticleManager = std::make_unique<particles::TXParticleManager>(Images->Find("particles"));
  ParticleManager->LoadScripts(Archive);
  ParticleManager->LoadScripts(Archive2);
  // 20. The cursor.
  Cursor = SpriteEngine->Create<TCursor>();
  Cursor->HotX = kCursorHotX;
  Cursor->HotY = kCursorHotY;
  // 21-22. The first screen.
  ShineTimer = 0;
  Menu.EnterState(gsLogo);
  // 23. The level controller, on the same sprite engine.
  GameLevel = std::make_unique<TGameLevel>(*SpriteEngine, LevelHost, Fonts.get());
  GameLevel->LoadParticleScripts(Archive2);
  // 24. The closing share screen reads its description now.
  SharePictures = std::make_unique<plat::ImageSet>(Device.Renderer());
  ShareScreen = std::make_unique<TShareScreen>(*SharePictures);
  ShareScreen->LoadDescription(*Fonts);
  if (!ShareScreen->Valid) SDL_Log("share screen off: %s", ShareScreen->Problem.c_str());
  ShareMouseDown = false;
  return true;
}

void TForm1::LoadConfig() {
  const auto path = plat::SavePath(kConfigFile);
  const persist::LoadReport report = persist::LoadConfig(path, Settings);
  if (!report.found || report.complete) return;
  SDL_Log("%s: %s; the rest keeps its defaults", kConfigFile, report.problem.c_str());
  // The next save replaces the damaged file: keep a copy and tell the player once.
  std::string error;
  const std::filesystem::path copy = persist::KeepDamagedCopy(path, &error);
  if (copy.empty()) SDL_Log("%s", error.c_str());
  startNotice_ = persist::DamagedSettingsNotice(copy);
}

void TForm1::SaveConfig() {
  Settings.FullScreen = Device.FullScreen();
  Settings.Antialias = MyCanvas ? MyCanvas->Antialias() : Settings.Antialias;
  std::string error;
  if (plat::EnsureSaveFolder(&error) && persist::SaveConfig(plat::SavePath(kConfigFile), Settings, &error)) return;
  SDL_Log("%s", error.c_str());
  if (!saveFailureShown_) {
    saveFailureShown_ = true;
    plat::ShowMessage("Drainfall", "Your settings and scores could not be saved:\n" + error,
                      plat::MessageKind::Warning);
  }
}

void TForm1::ShowForm(const std::string& name) {
  plat::gui::Control& f = C(name);
  f.Visible = true;
  f.BringToFront();
}

void TForm1::HideForm(const std::string& name) {
  plat::gui::Control& f = C(name);
  f.Visible = false;
  f.SendToBack();
}

void TForm1::FailFrame(const std::string& what) {
  // An error while drawing ends the game with its own text, through the share screen.
  CurrentState = gsShare;
  if (ShareScreen) ShareScreen->Countdown = 0;
  plat::ShowMessage("Drainfall", what, plat::MessageKind::Error);
  terminated_ = true;
}

void TForm1::TimerTimer() {
  if (!startNotice_.empty()) {
    // Once, on the first frame, over the game's own window.
    plat::ShowMessage("Drainfall", startNotice_, plat::MessageKind::Warning);
    startNotice_.clear();
  }
  try {
    // 1. The frame time, capped.
    const std::uint32_t now = plat::TickCount();
    FrameTime = LastTick != 0 ? std::min((now - LastTick) * 0.001f, kMaxFrameTime) : 0.0f;
    LastTick = now;
    // 2-3. A menu sparkle now and then, never while a screen fades.
    if (!Menu.Fading) ShineTimer -= FrameTime;
    if (ShineTimer < 0) {
      ShineTimer = float(std::rand() % 50) / 8.0f;
      const int k = std::rand() % 12;
      const int n = std::rand() % 3;
      screens::SpawnSparkle("shine" + std::to_string(n + 1) + ".pss", SparklePoints(CurrentState)[k]);
    }
    // 4-5. The transition, then the screen's own update, then the picture.
    Menu.FadePos += Menu.FadeDir * FrameTime;
    Menu.UpdateState(CurrentState);
    if (LogStates && loggedState_ != CurrentState) {
      loggedState_ = CurrentState;
      std::printf("state %d\n", int(CurrentState));
      std::fflush(stdout);
    }
    if (terminated_) return;
    Device.Clear(plat::kBlack);
    DeviceRender();
    Device.Present();
    // 6. Released keys are seen by one frame only.
    Keys.ClearKeyReleased();
  } catch (const std::exception& e) {
    FailFrame(e.what());
  }
}

void TForm1::DrawEffects(int dx, int dy) { screens::DrawEffects(*MyCanvas, dx, dy); }

void TForm1::MenuEnding(int dx, int dy) {
  screens::UpdateEffects(FrameTime);
  DrawEffects(dx, dy);
  DrawCursor();
}

void TForm1::DrawCursor() {
  if (!Cursor || !Cursor->Visible()) return;
  // Moved and drawn once more, on top of the GUI. The engine's pass has
  // animated it already; here it only takes the newest mouse point.
  Cursor->FollowMouse();
  Cursor->Draw();
}

void TForm1::MoveSprites() {
  SpriteEngine->FreeDead();
  SpriteEngine->Move(FrameTime);
}

void TForm1::DrawMenuScreen(bool help) {
  // The slide offset of the current screen: effects travel with it.
  int dx = 0, dy = 0;
  const auto& items = Menu.ScreenItems[CurrentState];
  if (!items.empty() && items[0].Control) {
    dx = items[0].Control->Left - items[0].HomeX;
    dy = items[0].Control->Top - items[0].HomeY;
  }
  GuiBase.UpdateAll(FrameTime);
  MoveSprites();
  MyCanvas->Draw(Images->Find("back"), 0, 0, 0, plat::kBlendOpaque);
  if (!help) MyCanvas->Draw(Images->Find("title"), 0, 0, 0, plat::kBlendAlpha);
  SpriteEngine->Draw();
  plat::gui::DrawContext dc{*MyCanvas, *Images, *Fonts};
  GuiBase.DrawAll(dc);
  if (CurrentState == gsLevelMap) {
    // The arrow over the chosen level stands on top of the map.
    if (TPrompt* arrow = LevelMapPrompt) arrow->Draw();
  }
  if (help) {
    MyCanvas->Draw(Images->Find("title"), 0, 0, 0, plat::kBlendAlpha);
    MyCanvas->Draw(Images->Find("helpscreen" + std::to_string(HelpPage + 1)), 0, float(395 + dx), float(85 + dy),
                   plat::kBlendAlpha);
  }
  MenuEnding(dx, dy);
}

void TForm1::DeviceRender() {
  switch (CurrentState) {
    case gsPlaying:
    case gsStartLevel: {
      MoveSprites();
      GameLevel->UpdateLevel(FrameTime);
      screens::UpdateEffects(FrameTime);
      GameLevel->DrawLevel();
      DrawEffects(0, 0);
      if (CurrentState == gsStartLevel) {
        if (plat::Font* font = Fonts->Find("hellotext")) {
          const std::string text = "Level " + std::to_string(LevelNumber);
          const int a = std::clamp(common::RoundInt((3 - StateTimer) * 255 * 0.333333333), 0, 255);
          const plat::Argb colour = plat::MakeArgb(std::uint8_t(a), 255, 255, 255);
          font->TextOut(*MyCanvas, 400 - font->TextWidth(text) / 2.0f, 300, text, colour, colour);
        }
      }
      return;
    }
    case gsExitToMenu:
    case gsPause:
    case gsHowToPlay:
      DrawScene(true);
      return;
    case gsGameOver:
    case gsStageComplete:
    case gsYourScore:
    case gsSendScore:
    case gsLostLife:
    case gsEndGame:
    case gsYourCountry:
      DrawScene(false);
      return;
    case gsLogo:
      SpriteEngine->Move(FrameTime);
      SpriteEngine->Draw();
      screens::UpdateEffects(FrameTime);
      DrawCursor();
      return;
    case gsShare:
      if (ShareScreen) {
        ShareScreen->UpdateHover(mouseX_, mouseY_);
        ShareScreen->DrawScreen(*MyCanvas, *Fonts);
      }
      screens::UpdateEffects(FrameTime);
      DrawCursor();
      return;
    case gsHelp:
      DrawMenuScreen(true);
      return;
    case gsPrehistory: {
      GuiBase.UpdateAll(FrameTime);
      screens::DrawPrehistory(*this);
      plat::gui::DrawContext dc{*MyCanvas, *Images, *Fonts};
      GuiBase.DrawAll(dc);
      MenuEnding(0, 0);
      return;
    }
    default:
      DrawMenuScreen(false);
      return;
  }
}

// The level behind an overlay: frozen (only decorations and bubbles move) or running.
void TForm1::DrawScene(bool frozen) {
  SpriteEngine->FreeDead();
  if (frozen) {
    for (const auto& d : GameLevel->Decorations)
      if (TSprite* s = d.get()) s->DoMove(FrameTime);
    for (TSprite* s : std::vector<TSprite*>(SpriteEngine->Sprites()))
      if (dynamic_cast<TBooble*>(s)) s->DoMove(FrameTime);
  } else {
    SpriteEngine->Move(FrameTime);
  }
  GameLevel->UpdateAmbient(FrameTime);
  screens::UpdateEffects(FrameTime);
  if (BoardCleared) {
    MyCanvas->Draw(Images->Find("endgame"), 0, 0, 0, plat::kBlendAlpha);
    SpriteEngine->Draw();
  } else {
    GameLevel->DrawLevel();
    DrawEffects(0, 0);
    if (CurrentState == gsPause) {
      if (plat::Font* font = Fonts->Find("PAUSE"))
        font->TextOut(*MyCanvas, 400 - font->TextWidth("PAUSE") / 2.0f, 280, "PAUSE", 0xFF00FFFF, 0xFF00FFFF);
    }
  }
  GuiBase.UpdateAll(FrameTime);
  plat::gui::DrawContext dc{*MyCanvas, *Images, *Fonts};
  GuiBase.DrawAll(dc);
  DrawCursor();
}

void TForm1::Timer1Timer() {
  if (CurrentState == gsShare && ShareScreen && ShareScreen->Countdown > 0) --ShareScreen->Countdown;
}

void TForm1::HandleEvent(const plat::InputEvent& e) {
  using T = plat::InputEvent::Type;
  if (e.type == T::MouseMove || e.type == T::MouseDown || e.type == T::MouseUp) {
    mouseX_ = float(e.x);
    mouseY_ = float(e.y);
    if (Cursor) {
      Cursor->MouseX = mouseX_;
      Cursor->MouseY = mouseY_;
    }
  }
  switch (e.type) {
    case T::KeyDown:
      Keys.FormKeyDown(e.key);
      break;
    case T::KeyUp:
      Keys.FormKeyUp(e.key);
      break;
    case T::MouseMove:
      break;
    case T::MouseDown:
      if (CurrentState == gsShare) ShareMouseDown = true;
      break;
    case T::MouseUp:
      if (CurrentState == gsShare && ShareMouseDown && ShareScreen) {
        std::string file;
        if (ShareScreen->HandleClick(mouseX_, mouseY_, &file)) Close();
        else if (!file.empty()) screens::OpenFile(file);
        return;
      }
      break;
    case T::CloseRequest:
    case T::Quit:
      Close();
      return;
    case T::Activate:
    case T::Deactivate:
      if (!Device.Initialized()) return;  // before the device is up the message is dropped
      timerEnabled_ = e.type == T::Activate;
      LastTick = plat::TickCount();  // the first frame back counts from now
      if (e.type == T::Deactivate && CurrentState == gsPlaying) Menu.EnterState(gsPause);
      return;
    default:
      break;
  }
  GuiBase.HandleEvent(e);
}

void TForm1::Close() {
  if (FormCloseQuery()) FormClose();
}

bool TForm1::FormCloseQuery() {
  switch (CurrentState) {
    case gsMainMenu:
    case gsHelp:
    case gsOptions:
    case gsHighScores:
    case gsClearScores:
    case gsChooseDifficulty:
    case gsCreatePlayer:
    case gsChangePlayer:
    case gsDeletePlayer:
    case gsSoundOptions:
    case gsGraphicsOptions:
    case gsControlsOptions:
      Menu.LeaveState(CurrentState);
      Menu.EnterState(gsExitGame);
      return false;
    case gsPlaying:
      Menu.EnterState(gsExitToMenu);
      return false;
    case gsPause:
    case gsLostLife:
    case gsStartLevel:
      Menu.LeaveState(CurrentState);
      Menu.EnterState(gsExitToMenu);
      return false;
    case gsShare:
      return !ShareScreen || ShareScreen->Countdown <= 0;
    default:
      return false;
  }
}

void TForm1::FormClose() {
  if (LogStates) std::printf("closed\n");
  SaveConfig();
  screens::OpenPublisherLink();
  terminated_ = true;
}

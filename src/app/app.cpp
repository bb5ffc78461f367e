#include "app/app.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "common/game_random.h"
#include "persist/window_place.h"
#include "platform/core/game_folders.h"
#include "platform/core/keys.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/core/system.h"
#include "screens/help_text.h"
#include "screens/screen_set.h"
#include "screens/screens.h"

namespace {
constexpr const char* kConfigFile = "Config.cfg";
constexpr float kMaxFrameTime = 0.1f;  // a stall never moves the game more than this
constexpr float kCursorHotX = 5.0f, kCursorHotY = 7.0f;
constexpr float kPadNoteSeconds = 3.0f;
}  // namespace

App::~App() {
  // Textures belong to the renderer: drop them before the device goes.
  share_.reset();
  sharePictures_.reset();
  level_.reset();
  effects_.reset();
  sprites_.reset();
  fonts_.reset();
  images_.reset();
  canvas_.reset();
  sound_.Shutdown();
  device_.Finalize();
}

bool App::DeviceInitialize(std::string* error) {
  images_ = std::make_unique<plat::ImageSet>(device_.Renderer());
  fonts_ = std::make_unique<plat::FontSet>();
  // Pictures, then fonts, archive by archive; the first failure stops it all.
  for (plat::Archive* archive : {&dataArchive_, &gameArchive_, &pagesArchive_}) {
    startStep_ = "loading the pictures and fonts of " + archive->Path();
    if (!images_->LoadFromArchive(*archive, error) || !fonts_->LoadFromArchive(*archive, error)) {
      if (error) *error = archive->Path() + ": " + *error;
      return false;
    }
  }
  return true;
}

bool App::Start(const StartOptions& options) {
  headless_ = options.headless;
  // 1. Numbers with '.'; the random generator from the clock.
  std::setlocale(LC_NUMERIC, "C");
  if (options.seed >= 0) common::SharedRandom().Seed(std::uint32_t(options.seed));  // reproducible runs
  else common::SharedRandom().Seed(std::uint32_t(std::time(nullptr)) ^ std::uint32_t(plat::PerformanceCounter()));

  // 2. The device, then every picture and font of the three archives.
  auto fail = [this](const std::string& why) {
    plat::Log(plat::LogLevel::Error, "start-up failed: " + why);
    // The player (or a packager) learns which file is to blame.
    plat::ShowMessage("Drainfall", "Failed to initialize device!\n\n" + why, plat::MessageKind::Error);
    menu_.CurrentState = ScreenState::Share;
    terminated_ = true;
    return false;
  };
  std::string error;
  startStep_ = "opening the archives";
  if (!dataArchive_.Open("Data\\data.fgg")) return fail(dataArchive_.Error());
  if (!gameArchive_.Open("Data\\gdata.fgg")) return fail(gameArchive_.Error());
  // Nothing is ever written back, so an installed, read-only copy opens it for reading.
  if (!pagesArchive_.Open("data\\data1.fgg", plat::Archive::Mode::Update) &&
      !pagesArchive_.Open("data\\data1.fgg", plat::Archive::Mode::ReadOnly))
    return fail(pagesArchive_.Error());
  plat::DeviceOptions deviceOptions;
  deviceOptions.headless = options.headless;
  deviceOptions.software = options.software;
  deviceOptions.iconFile = plat::ResolvePath("icons\\drainfall-64.png").string();
  startStep_ = "starting the display";
  if (!options.headless) LoadWindowPlace(deviceOptions);
  if (!device_.Initialize(deviceOptions, &error)) return fail(error);
  canvas_ = std::make_unique<plat::Canvas>(device_.Renderer());
  if (!DeviceInitialize(&error)) return fail(error);
  timerEnabled_ = true;

  // 3. The screen layouts. Without them no screen has a button, not even one
  // to leave the game, so a missing or broken file stops the start like the
  // other data files do.
  startStep_ = "loading the screen layouts of Data\\gfx.fgg";
  {
    plat::Archive gfx;
    if (!gfx.Open("Data\\gfx.fgg")) return fail(gfx.Error());
    if (!gui_.LoadFromArchive(gfx, &error)) return fail(error);
    if (gui_.Children().empty()) return fail(gfx.Path() + ": holds no screen layouts");
  }
  // The on-screen keyboard, above every form; its Done is the screen's Enter.
  keyboard_ = static_cast<plat::gui::OnScreenKeyboard*>(gui_.AddChild(std::make_unique<plat::gui::OnScreenKeyboard>()));
  keyboard_->OnDone = [this](plat::gui::OnScreenKeyboard&) {
    injecting_ = true;
    plat::InputEvent enter;
    enter.key = plat::vk::Return;
    enter.fromPad = true;
    enter.type = plat::InputEvent::Type::KeyDown;
    HandleEvent(enter);
    enter.type = plat::InputEvent::Type::KeyUp;
    HandleEvent(enter);
    injecting_ = false;
  };
  // 4. The screens, each under its state, with their buttons.
  startStep_ = "making the screens";
  screens::RegisterScreens(menu_, *this);
  // A transition start puts out every menu sparkle. Screens change right
  // after what they change has been done (a profile made or deleted, a
  // setting screen left, a score placed): write it now, so a crash, a kill or
  // a power cut later on loses nothing.
  menu_.OnFadeStart = [this] {
    screens::StopSparkles(effects_.get());
    SaveIfChanged();
  };
  menu_.OnEntered = [this](screens::Screen& screen) {
    screen.FocusFirst();
    // A dialog ignores the keys held as it opens until they are let go; the
    // level itself reads held keys as they are.
    if (&screen != menu_.ScreenAt(ScreenState::Playing) && &screen != menu_.ScreenAt(ScreenState::StartLevel))
      keys_.MuteHeld();
  };
  // 5. Sound: silent when there is no device.
  if (!options.headless) sound_.Init();
  bank_.SoundCount = 0;
  bank_.Sounds.clear();
  // 6. Every bindable key is free.
  keys_.ResetFreeSets();
  // 7-9. Defaults: settings, tables, profiles, keys.
  settings_ = persist::SavedSettings{};
  SetScore(0);
  settings_.Players.assign(1, persist::PlayerProfile{"", 0, 0});
  settings_.BoundKeys = persist::DefaultBindings();
  settings_.BoundKeyCount = screens::kActionCount;
  // 10. The saved file.
  startStep_ = "loading the settings";
  LoadConfig();
  // 11. Bound keys are no longer free.
  for (int i = 0; i < settings_.BoundKeyCount; ++i) keys_.TakeKey(settings_.BoundKeys[i]);
  // 12-13. The display as saved.
  if (settings_.FullScreen && !device_.SetFullScreen(true)) settings_.FullScreen = false;
  canvas_->SetAntialias(settings_.Antialias);
  images_->SetSmooth(settings_.Antialias);
  device_.SetVSync(settings_.VSync);
  // 14. One sprite engine for the menus and the level.
  sprites_ = std::make_unique<SpriteEngine>(canvas_.get(), images_.get());
  // 15. The name shown and sent is the current profile's.
  settings_.PlayerName = settings_.Players[settings_.CurrentPlayer].Name;
  // Saves come when something changes; what was read counts as saved.
  settings_.FullScreen = device_.FullScreen();
  savedLines_ = persist::ConfigLines(settings_);
  // 16-17. Music and effects.
  startStep_ = "loading the music and sound effects";
  bank_.LoadMusic(settings_.MusicVolume);
  bank_.PlayMusic(bank_.Music1);
  bank_.LoadSounds();
  // 18. The game draws its own pointer.
  device_.ShowSystemCursor(false);
  // 19. The effects, drawn with the "particles" picture.
  startStep_ = "loading the particle scripts";
  effects_ = std::make_unique<particles::ParticleManager>(images_->Find("particles"));
  effects_->LoadScripts(dataArchive_);
  effects_->LoadScripts(gameArchive_);
  // 20. The cursor.
  cursor_ = sprites_->Create<MenuCursor>();
  cursor_->HotX = kCursorHotX;
  cursor_->HotY = kCursorHotY;
  // 21-22. The first screen.
  menuMemory_.ShineTimer = 0;
  menu_.EnterState(ScreenState::Logo);
  // 23. The level controller, on the same sprite engine.
  startStep_ = "making the level";
  level_ = std::make_unique<LevelController>(*sprites_, levelHost_, fonts_.get());
  level_->LoadParticleScripts(gameArchive_);
  // 24. The closing share screen reads its description now.
  startStep_ = "loading the share screen (wdata/config.ini)";
  sharePictures_ = std::make_unique<plat::ImageSet>(device_.Renderer());
  share_ = std::make_unique<ShareScreen>(*sharePictures_);
  share_->LoadDescription(*fonts_);
  if (!share_->Valid) plat::Log(plat::LogLevel::Info, "share screen off: " + share_->Problem);
  return true;
}

void App::PlaySound(const std::string& name) {
  if (LogSounds) std::printf("sound %s\n", name.c_str());
  bank_.PlaySound(name, settings_.EffectsVolume);
}

void App::LoadConfig() {
  const auto path = plat::SavePath(kConfigFile);
  const persist::LoadReport report = persist::LoadConfig(path, settings_);
  if (report.unreadable) {
    // Saving would put a new file in its place and lose every profile in it.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    configLocked_ = full.string();
    plat::Log(plat::LogLevel::Error,
              configLocked_ + ": cannot be read (" + report.problem + "); it will not be saved over");
    startNotice_ = persist::UnreadableSettingsNotice(full, report.problem);
    return;
  }
  if (!report.found || report.complete) return;
  plat::Log(plat::LogLevel::Warning,
            std::string(kConfigFile) + ": " + report.problem + "; the rest keeps its defaults");
  // The next save replaces the damaged file: keep a copy and tell the player once.
  std::string error;
  const std::filesystem::path copy = persist::KeepDamagedCopy(path, &error);
  if (copy.empty()) plat::Log(plat::LogLevel::Error, error);
  startNotice_ = persist::DamagedSettingsNotice(copy, report.lost);
}

void App::LoadWindowPlace(plat::DeviceOptions& options) {
  const std::filesystem::path file = plat::SavePath(persist::kWindowFile);
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // the first start, or a portable copy on a new machine
  std::ostringstream text;
  text << in.rdbuf();
  persist::WindowPlace place;
  std::string problem;
  if (!persist::ParseWindowPlace(text.str(), place, &problem)) {
    plat::Log(plat::LogLevel::Warning, file.string() + ": " + problem + "; the window opens in the middle");
    return;
  }
  options.placed = true;
  options.x = place.x;
  options.y = place.y;
  options.width = place.width;
  options.height = place.height;
  savedPlace_ = place;
}

void App::SaveWindowPlace() {
  plat::WindowRect r;
  if (headless_ || !device_.WindowedPlace(r)) return;
  const persist::WindowPlace place{r.x, r.y, r.width, r.height};
  if (place == savedPlace_) return;
  std::string error;
  if (!persist::WriteFileAtomically(plat::SavePath(persist::kWindowFile), persist::WindowPlaceText(place), &error)) {
    plat::Log(plat::LogLevel::Warning, error);
    return;
  }
  savedPlace_ = place;
}

void App::SaveConfig() { SaveConfig(false); }

void App::SaveConfig(bool quietly) {
  if (playing_) return;  // a replay's profile and settings are not the player's
  SaveWindowPlace();
  if (!configLocked_.empty()) {
    plat::Log(plat::LogLevel::Warning, "not saved: " + configLocked_ + " cannot be read and is kept as it is");
    return;
  }
  settings_.FullScreen = device_.FullScreen();
  settings_.Antialias = canvas_ ? canvas_->Antialias() : settings_.Antialias;
  std::string error;
  if (plat::EnsureSaveFolder(&error) && persist::SaveConfig(plat::SavePath(kConfigFile), settings_, &error)) {
    savedLines_ = persist::ConfigLines(settings_);
    plat::CommitSaves();
    return;
  }
  plat::Log(plat::LogLevel::Error, error);
  if (!saveFailureShown_ && !quietly) {
    saveFailureShown_ = true;
    plat::ShowMessage("Drainfall", "Your settings and scores could not be saved:\n" + error,
                      plat::MessageKind::Warning);
  }
}

void App::SaveIfChanged() {
  if (savedLines_.empty() || playing_) return;  // start-up has not read the file yet; a replay saves nothing
  SaveWindowPlace();
  if (!configLocked_.empty()) return;  // told once at start-up; the file stays as it is
  settings_.FullScreen = device_.FullScreen();
  settings_.Antialias = canvas_ ? canvas_->Antialias() : settings_.Antialias;
  if (persist::ConfigLines(settings_) != savedLines_) SaveConfig();
}

void App::FailFrame(const std::string& what) {
  // An error while drawing ends the game with its own text, through the share screen.
  menu_.CurrentState = ScreenState::Share;
  if (share_) share_->Countdown = 0;
  plat::ShowMessage("Drainfall", what, plat::MessageKind::Error);
  terminated_ = true;
}

void App::RunFrame() {
  if (!startNotice_.empty()) {
    // Once, on the first frame, over the game's own window.
    plat::ShowMessage("Drainfall", startNotice_, plat::MessageKind::Warning);
    startNotice_.clear();
  }
  inFrame_ = true;
  struct InFrame {
    bool& flag;
    ~InFrame() { flag = false; }
  } inFrame{inFrame_};
  try {
    // 1. The frame time, capped.
    const std::uint32_t now = plat::TickCount();
    BeginFrameRecord(now - clock_.LastTick);
    clock_.FrameTime = clock_.LastTick != 0 ? std::min((now - clock_.LastTick) * 0.001f, kMaxFrameTime) : 0.0f;
    clock_.LastTick = now;
    // 2-3. A menu sparkle now and then, never while a screen fades.
    if (!menu_.Fading) menuMemory_.ShineTimer -= clock_.FrameTime;
    if (menuMemory_.ShineTimer < 0) {
      common::GameRandom& random = common::SharedRandom();
      menuMemory_.ShineTimer = float(random.Next() % 50) / 8.0f;
      const int k = int(random.Next() % 12);
      const int n = int(random.Next() % 3);
      const screens::Screen* screen = menu_.Current();
      const SparkleRow& row = screen ? screen->Sparkles() : kSparklesNone;
      screens::SpawnSparkle(effects_.get(), "shine" + std::to_string(n + 1) + ".pss", row[k]);
    }
    // Arrows held on a pad repeat as the keyboard's do.
    std::vector<plat::InputEvent> repeats;
    pads_.Tick(plat::TickCount(), repeats);
    for (const auto& e : repeats) HandleEvent(e);
    // The keyboard goes with the screen it types on.
    if (keyboard_ && keyboard_->IsOpen() && (!keyboard_->Target()->Showing() || (menu_.Fading && menu_.FadeDir < 0)))
      keyboard_->Close();
    // 4-5. The transition, then the screen's own update, then the picture.
    menu_.FadePos += menu_.FadeDir * clock_.FrameTime;
    menu_.UpdateState(menu_.CurrentState);
    if (LogStates && loggedState_ != int(menu_.CurrentState)) {
      loggedState_ = int(menu_.CurrentState);
      std::printf("state %d %s\n", int(menu_.CurrentState), std::string(ScreenStateName(menu_.CurrentState)).c_str());
      std::fflush(stdout);
    }
    EndFrameRecord();
    if (terminated_) return;
    device_.Clear(plat::kBlack);
    if (screens::Screen* screen = menu_.Current()) screen->Draw();
    DrawPadNote();
    device_.Present();
    // 6. Released keys are seen by one frame only.
    keys_.ClearKeyReleased();
  } catch (const std::bad_alloc&) {
    FailFrame("The game ran out of memory.");
  } catch (const std::exception& e) {
    FailFrame(e.what());
  }
}

void App::DrawPadNote() {
  if (padNoteTime_ <= 0) return;
  padNoteTime_ -= clock_.FrameTime;
  plat::Font* font = fonts_ ? fonts_->Find("text18") : nullptr;
  if (!font || !font->Valid() || !canvas_) return;
  // A plate at the foot of the screen, fading out over its last half second.
  const float fade = std::clamp(padNoteTime_ / 0.5f, 0.0f, 1.0f);
  auto faded = [fade](plat::Argb c) {
    return (c & 0x00FFFFFF) | (plat::Argb(std::lround(((c >> 24) & 0xFF) * fade)) << 24);
  };
  const int w = std::min(font->TextWidth(padNote_) + 32, 780), h = font->TextHeight(padNote_) + 14;
  const float x = float((800 - w) / 2), y = float(600 - h - 16);
  canvas_->FillRect(plat::FRect{x, y, float(w), float(h)}, faded(0xD0102838));
  canvas_->FrameRect(plat::FRect{x, y, float(w), float(h)}, faded(0xFF35C8F0));
  font->TextOut(*canvas_, x + 16, y + 7, padNote_, faded(0xFFFFFFFF), faded(0xFFA8ECFF));
}

void App::RunSlowTimer() {
  if (screens::Screen* screen = menu_.Current()) screen->SlowTick();
}

screens::PadBindings App::PadActionKeys() const {
  // The keys as the player bound them: a running key shuffle moves the
  // actions under the pad's buttons exactly as under the keyboard's keys.
  const std::vector<int> keys =
      screens::SavedBindings(settings_, session_.SavedKeys, level_ && level_->Loaded && level_->KeyShuffleTime > 0);
  screens::PadBindings bindings{};
  for (std::size_t i = 0; i < bindings.size() && i < keys.size(); ++i) bindings[i] = keys[i];
  return bindings;
}

void App::HandlePadEvent(const plat::InputEvent& e) {
  // The level and its pause take the action keys; every other screen the menu keys.
  const bool level = menu_.InGame() || menu_.CurrentState == ScreenState::Pause;
  // A screen may want any pad button as such (the logo skips on one).
  if (e.type == plat::InputEvent::Type::PadButtonDown)
    if (screens::Screen* screen = menu_.Current()) screen->HandleEvent(e);
  std::vector<plat::InputEvent> keys;
  pads_.Handle(e, level ? screens::PadMode::Level : screens::PadMode::Menu, PadActionKeys(), plat::TickCount(), keys);
  for (const auto& k : keys) HandleEvent(k);
  if (e.type == plat::InputEvent::Type::PadAdded) {
    padNote_ = e.name.empty() ? std::string("Pad connected") : "Pad connected: " + e.name;
    padNoteTime_ = kPadNoteSeconds;
  }
  if (e.type == plat::InputEvent::Type::PadRemoved) {
    padNote_ = "Pad removed";
    padNoteTime_ = kPadNoteSeconds;
    plat::Log(plat::LogLevel::Info, "game controller unplugged");
    // A pad pulled out mid-level pauses the game, as losing the focus does.
    if (screens::Screen* screen = menu_.Current()) screen->FocusLost();
  }
}

void App::HandleEvent(const plat::InputEvent& e) {
  using T = plat::InputEvent::Type;
  // Input from outside (not what a pad or the on-screen keyboard makes of it) is what a replay feeds.
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } depth{++eventDepth_};
  if (eventDepth_ == 1 && !inFrame_) RecordInput(e);
  switch (e.type) {
    case T::PadAdded:
    case T::PadRemoved:
    case T::PadButtonDown:
    case T::PadButtonUp:
    case T::PadAxisMotion:
      HandlePadEvent(e);
      return;
    default:
      break;
  }
  if (e.type == T::MouseMove || e.type == T::MouseDown || e.type == T::MouseUp) {
    mouseX_ = float(e.x);
    mouseY_ = float(e.y);
    if (cursor_) {
      cursor_->MouseX = mouseX_;
      cursor_->MouseY = mouseY_;
    }
  }
  if (RouteToKeyboard(e)) return;
  switch (e.type) {
    case T::KeyDown:
      // F11 and Alt+Enter switch full screen anywhere; no screen sees the key.
      if (e.key == plat::vk::F11 || (e.key == plat::vk::Return && (e.alt || keys_.Held(plat::vk::Menu)))) {
        if (!e.repeat && swallowedKey_ != e.key) {
          screens::SwitchFullScreen(*this);
          SaveIfChanged();
        }
        swallowedKey_ = e.key;
        return;
      }
      keys_.FormKeyDown(e.key);
      if (e.repeat && keys_.IsMuted(e.key)) return;  // held into this screen: its repeats move nothing
      break;
    case T::KeyUp: {
      if (e.key != 0 && e.key == swallowedKey_) {
        swallowedKey_ = 0;
        return;
      }
      const bool muted = keys_.IsMuted(e.key);
      keys_.FormKeyUp(e.key);
      if (muted) return;
      break;
    }
    case T::CloseRequest:
    case T::Quit:
      if (screens::Screen* screen = menu_.Current(); screen && screen->WindowCloseRequested()) FinishClosing();
      return;
    case T::Exposed:
      // Uncovered while no frames run (unfocused): show the last picture.
      device_.ShowAgain();
      return;
    case T::Activate:
    case T::Deactivate:
      if (!device_.Initialized()) return;  // before the device is up the message is dropped
      timerEnabled_ = e.type == T::Activate;
      clock_.LastTick = plat::TickCount();  // the first frame back counts from now
      if (e.type == T::Deactivate)
        if (screens::Screen* screen = menu_.Current()) screen->FocusLost();
      return;
    default:
      break;
  }
  // The screen on view sees the event first, then the controls.
  if (screens::Screen* screen = menu_.Current())
    if (screen->HandleEvent(e)) return;
  gui_.HandleEvent(e);
}

bool App::RouteToKeyboard(const plat::InputEvent& e) {
  using T = plat::InputEvent::Type;
  if (!keyboard_ || (e.type != T::KeyDown && e.type != T::KeyUp && e.type != T::Char)) return false;
  if (keyboard_->IsOpen()) {
    if (e.key == plat::vk::F11) return false;  // the window keys still work
    if (e.type == T::KeyDown) keyboard_->KeyDown(e);
    else if (e.type == T::KeyUp) {
      keys_.LetGo(e.key);
      keyboard_->KeyUp(e);
    } else {
      keyboard_->CharTyped(e);
    }
    return true;
  }
  // A pad cannot type: its A on an empty edit brings the keyboard up.
  if (e.type != T::KeyDown || !e.fromPad || e.key != plat::vk::Return || e.repeat || injecting_ || menu_.Fading)
    return false;
  auto* edit = dynamic_cast<plat::gui::Edit*>(gui_.FocusedControl());
  if (!edit || edit->KeyCapture || !edit->Text.empty() || !edit->Showing() || !edit->EnabledAll()) return false;
  keyboard_->Open(edit);
  return true;
}

void App::Close() {
  if (MayClose()) FinishClosing();
}

bool App::MayClose() {
  screens::Screen* screen = menu_.Current();
  return screen && screen->CloseRequested();
}

void App::FinishClosing() {
  if (LogStates) std::printf("closed\n");
  if (recording_) FinishRecording();  // a game left by closing the window is kept too
  SaveConfig();
  screens::OpenPublisherLink();
  if (!plat::ProgramCanEnd()) {
    // A web page has nothing to close: the game starts over at its menu,
    // with everything saved.
    menu_.LeaveState(menu_.CurrentState);
    menu_.EnterState(ScreenState::MainMenu);
    return;
  }
  terminated_ = true;
}

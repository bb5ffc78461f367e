#include "app/host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/app.h"
#include "platform/core/display_loss.h"
#include "platform/core/events.h"
#include "platform/core/game_folders.h"
#include "platform/core/gamepads.h"
#include "platform/core/log.h"
#include "platform/core/quit_signals.h"
#include "platform/core/run_loop.h"
#include "platform/core/system.h"

namespace app {

namespace {

constexpr int kMaxFps = 200;

#ifndef DRAINFALL_INSTALLED_DATA_DIR
#define DRAINFALL_INSTALLED_DATA_DIR "/usr/local/share/drainfall"
#endif

// The start-up failure the player sees: the described message box, with what
// failed under it, and the same in the log.
void StartFailed(const std::string& why) {
  plat::Log(plat::LogLevel::Error, "start-up failed: " + why);
  plat::ShowMessage("Drainfall", "Failed to initialize device!\n\n" + why, plat::MessageKind::Error);
}

// The game names its data files relative to its data folder, so it runs
// there; what it writes goes to the save folder (see game_folders.h).
bool EnterGameDir(const Options& options, const char* argv0) {
  plat::FolderCandidates c;
  c.explicitDir = options.gameDir;
  c.programDir = plat::ProgramFolder();
  if (c.programDir.empty() && argv0) {
    std::error_code ec;
    c.programDir = std::filesystem::absolute(argv0, ec).parent_path();
  }
  c.installedDir = DRAINFALL_INSTALLED_DATA_DIR;
  plat::FindUserFolders(c);
  if (!c.programDir.empty()) c.programDir = c.programDir.lexically_normal();
  if (c.programDir.has_filename() == false && c.programDir.has_parent_path()) c.programDir = c.programDir.parent_path();
  const plat::GameFolders folders = plat::ChooseGameFolders(c, plat::FolderWritable);

  // No folder holds the data: name the file and every folder looked in (the
  // installed one alone told a portable player nothing).
  if (!folders.tried.empty() && !plat::HoldsGameData(folders.data)) {
    std::string why = "The game's data file Data/data.fgg was not found. Looked in:";
    for (const auto& dir : folders.tried)
      why += "\n" + (dir / "Data" / "data.fgg").string() + ": " + plat::DataFileProblem(dir);
    StartFailed(why);
    return false;
  }
  std::error_code ec;
  plat::SetSaveFolder(std::filesystem::absolute(folders.saves, ec));
  std::filesystem::current_path(folders.data, ec);
  if (ec) {
    StartFailed("cannot use the game folder " + folders.data.string() + ": " + ec.message());
    return false;
  }
  return true;
}

// A scripted click on a control, wherever the layouts put it.
void ClickControl(App& app, const std::string& name) {
  plat::gui::Control* c = app.Gui().Find(name);
  if (!c) {
    plat::Log(plat::LogLevel::Warning, "script: no control called " + name);
    return;
  }
  const plat::Rect r = c->ScreenRect();
  plat::InputEvent e;
  e.x = r.x + r.w / 2;
  e.y = r.y + r.h / 2;
  e.button = 1;
  for (auto type :
       {plat::InputEvent::Type::MouseMove, plat::InputEvent::Type::MouseDown, plat::InputEvent::Type::MouseUp}) {
    e.type = type;
    app.HandleEvent(e);
  }
}

// Game controllers, with the player's own mappings when the save folder has
// them; the game plays on without pads when any of it fails.
void StartPads() {
  std::string error;
  if (!plat::StartGamepads(&error)) {
    plat::Log(plat::LogLevel::Warning, "no game controller support: " + error);
    return;
  }
  const std::filesystem::path mappings = plat::SavePath("gamecontrollerdb.txt");
  std::error_code ec;
  if (!std::filesystem::exists(mappings, ec)) return;
  const int added = plat::LoadPadMappings(mappings, &error);
  if (added < 0)
    plat::Log(plat::LogLevel::Warning, mappings.string() + ": not read (" + error + "); SDL's own mappings serve");
  else if (added == 0)
    plat::Log(plat::LogLevel::Warning, mappings.string() + ": holds no mapping SDL can read; SDL's own mappings serve");
  else plat::Log(plat::LogLevel::Info, mappings.string() + ": " + std::to_string(added) + " controller mappings");
}

// A recorded game, read whole; nullopt with the reason when it cannot be.
std::optional<persist::Replay> LoadReplay(const std::string& path, std::string* error) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) {
    *error = "cannot open the file";
    return std::nullopt;
  }
  // Read no more than a replay may be: a huge file is refused, not swallowed.
  std::string bytes;
  bytes.resize(persist::kMaxReplayBody + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  if (bytes.size() > persist::kMaxReplayBody) {
    *error = "the replay is too large";
    return std::nullopt;
  }
  persist::Replay replay;
  if (!persist::ReadReplay(bytes, &replay, error)) return std::nullopt;
  return replay;
}

// Plays a recorded game: the difficulty screen settles, the recorded choice is
// clicked, then every frame gets its recorded input and clock step. Returns the
// exit code: with --verify, 0 only when every state hash and the outcome match.
int PlayReplay(App& app, persist::Replay replay, const Options& options) {
  const std::uint64_t claimedScore = replay.score;
  const int claimedLevel = replay.lastLevel;
  const std::size_t hashCount = replay.hashes.size();
  app.PrepareReplay(std::move(replay));
  // The difficulty screen comes in (a few seconds at most).
  for (int i = 0; i < 600 && !app.Terminated() && (i < 2 || app.Menu().Fading); ++i) {
    plat::AdvanceFixedClock(16);
    app.RunFrame();
  }
  ClickControl(app, app.ReplayDifficultyButton());
  if (!app.ReplayRunning()) {
    std::printf("replay: the game would not start\n");
    return 1;
  }
  const persist::Replay& r = *app.PlayingReplay();
  std::vector<plat::InputEvent> window;
  std::size_t played = 0;
  for (const persist::ReplayFrame& f : r.frames) {
    if (plat::QuitSignal() != 0) break;
    if (!options.headless) {
      // Watching: the window's own close ends it; other input is the replay's.
      window.clear();
      plat::PollEvents(window);
      for (const auto& e : window)
        if (e.type == plat::InputEvent::Type::CloseRequest || e.type == plat::InputEvent::Type::Quit) return 0;
    }
    for (const auto& e : f.events) {
      app.HandleEvent(e);
      if (app.Terminated()) break;
    }
    if (app.Terminated()) break;
    plat::AdvanceFixedClock(f.ms);
    app.RunFrame();
    ++played;
    if (!options.headless) plat::Delay(f.ms);
  }
  const App::ReplayCheck& check = app.Check();
  std::printf("replay: score %d, level %d, difficulty %d\n", app.GetScore(), int(app.Session().LevelNumber),
              int(app.Session().Difficulty));
  bool ok = true;
  if (check.firstDifference) {
    std::printf("replay: differs from the recording at frame %u\n", unsigned(*check.firstDifference));
    ok = false;
  } else if (played < r.frames.size() || check.compared < hashCount) {
    std::printf("replay: ended after %zu of %zu frames\n", played, r.frames.size());
    ok = false;
  } else if (std::uint64_t(std::max(0, app.GetScore())) != claimedScore ||
             int(app.Session().LevelNumber) != claimedLevel) {
    std::printf("replay: claims score %llu, level %d\n", static_cast<unsigned long long>(claimedScore), claimedLevel);
    ok = false;
  } else {
    std::printf("replay: verified, %zu frames, %zu state hashes match\n", played, check.compared);
  }
  std::fflush(stdout);
  return options.verify && !ok ? 1 : 0;
}

// The display went away and the settings are saved: end here. Closing the
// window, the renderer or SDL would only talk to a display that is gone (and
// Xlib ends the program on the first refusal anyway).
[[noreturn]] void EndWithoutDisplay() {
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

int RunGame(const Options& options, const char* argv0) {
  if (options.headless) {
    // No window and no sound device; a fixed clock makes runs repeatable.
    plat::UseDummyDrivers();
    plat::UseFixedClock();
    plat::SetMessageHandler([](const std::string& title, const std::string& text, plat::MessageKind) {
      plat::Log(plat::LogLevel::Error, title + ": " + text);
    });
    plat::SetShellOpenHandler([](const std::string& target) {
      plat::Log(plat::LogLevel::Info, "would open " + target);
      return true;
    });
  }

  plat::InputScript inputScript;
  if (!options.script.empty()) {
    std::string error;
    if (!inputScript.LoadFile(options.script, &error)) {
      plat::Log(plat::LogLevel::Error, error);
      return 2;
    }
  }
  std::optional<persist::Replay> replay;
  if (!options.replay.empty()) {
    std::string error;
    replay = LoadReplay(options.replay, &error);
    if (!replay) {
      std::fprintf(stderr, "drainfall: %s: %s\n", options.replay.c_str(), error.c_str());
      return 2;
    }
    // The recorded frame times drive the clock, in a window too.
    plat::UseFixedClock();
  }
  // Resolve output paths before moving into the game folder.
  std::string screenshot = options.screenshot;
  if (!screenshot.empty()) screenshot = std::filesystem::absolute(screenshot).string();
  const std::filesystem::path startDir = std::filesystem::current_path();

  plat::WatchQuitSignals();
#ifdef DRAINFALL_APP_ID
  // The desktop matches the window to its entry and icon by this name.
  plat::SetDesktopAppId(DRAINFALL_APP_ID);
#endif
  std::string startError;
  if (!plat::StartSystem(&startError)) {
    plat::ShowMessage("Drainfall", "Failed to initialize device!", plat::MessageKind::Error);
    plat::Log(plat::LogLevel::Error, startError);
    return 1;
  }
  if (std::string why; !options.headless && !plat::DisplayAvailable(&why)) {
    // There is no window for a message box: it goes to the standard error.
    plat::ShowMessage("Drainfall", "Failed to initialize device!\n\n" + why, plat::MessageKind::Error);
    plat::StopSystem();
    return 1;
  }
  if (!EnterGameDir(options, argv0)) {
    plat::StopSystem();
    return 1;
  }
  // Headless runs play with scripted pads only, whatever is plugged in.
  if (!options.headless) StartPads();

  // What lives for the whole run. In a web page the run never returns from
  // RunFrames, so this stays behind on the heap.
  struct Run {
    App app;
    int exitCode = 0;
  };
  auto* run = new Run;
  App& app = run->app;
  ::StartOptions start;
  start.headless = options.headless;
  start.software = options.software;
  app.LogStates = options.logStates;
  app.LogSounds = options.logSounds;
  start.seed = options.seed;
  bool created = false;
  // Allocation failures (a low memory limit) and other errors end the start
  // with the message box, not with an abort.
  try {
    created = app.Start(start);
  } catch (const std::bad_alloc&) {
    StartFailed("out of memory while " + app.StartStep());
  } catch (const std::exception& e) {
    StartFailed(app.StartStep() + ": " + e.what());
  }
  // Ends the run: the last screenshot, then everything goes.
  auto finished = [run, screenshot] {
    if (!screenshot.empty()) {
      std::string error;
      if (!run->app.Device().SaveScreenshot(screenshot, &error)) {
        plat::Log(plat::LogLevel::Error, "screenshot " + screenshot + ": " + error);
        run->exitCode = 1;
      }
    }
  };
  if (!created) {
    run->exitCode = 1;
  } else {
    plat::StartTextInput();
    // A display that goes away takes no settings with it. No message box:
    // there is nowhere left to show it.
    if (!options.headless) plat::WatchDisplay([&app] { app.SaveConfig(true); });
    if (replay) {
      run->exitCode = PlayReplay(app, std::move(*replay), options);
      finished();
      const int exitCode = run->exitCode;
      delete run;
      plat::StopGamepads();
      plat::StopSystem();
      return exitCode;
    }
    // Frames come no faster than the display shows them (and never more
    // than 200 a second): a menu has nothing to gain from more, and a vsync
    // that does not wait (some drivers, Xvfb) must not leave it spinning.
    struct Clock {
      double frameMs = 0;
      double due = 0;  // when the next frame may start, on the clock below
      std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
      std::uint32_t lastTimer1 = 0;  // the 100 ms window timer
      int frame = 0;
      std::vector<plat::InputEvent> events;
      double Ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      }
    };
    auto clock = std::make_shared<Clock>();
    clock->frameMs = 1000.0 / std::min(kMaxFps, app.Device().RefreshRate());
    clock->lastTimer1 = plat::TickCount();
    auto script = std::make_shared<plat::InputScript>(std::move(inputScript));
    // One frame; false when the run is over.
    auto frame = [&app, clock, script, options, startDir] {
      if (app.Terminated()) return false;
      Clock& c = *clock;
      if (plat::QuitSignal() != 0) {
        // The session is ending: keep what the player has, skip the
        // goodbyes (share screen, web page) and leave at once.
        app.SaveConfig();  // first: the output may be gone with the terminal
        plat::Log(plat::LogLevel::Info, "signal " + std::to_string(plat::QuitSignal()) + ": saved and quitting");
        return false;
      }
      c.events.clear();
      plat::PollEvents(c.events);
      script->EventsForFrame(c.frame, c.events);
      for (const auto& e : c.events) {
        if (e.type == plat::InputEvent::Type::ClickControl) ClickControl(app, e.name);
        else app.HandleEvent(e);
        if (app.Terminated()) break;
      }
      if (app.Terminated()) return false;
      if (plat::DisplayLost()) EndWithoutDisplay();

      if (options.headless) {
        plat::AdvanceFixedClock(std::uint32_t(options.frameMs));
      } else {
        // Unfocused or minimised: nothing is drawn; wake for the next event.
        if (!app.TimerEnabled()) {
          if (!plat::HostPacesFrames()) plat::WaitForEvent(100);
          return true;
        }
        // The browser calls each frame at the display's pace; a desktop
        // window waits for its turn here.
        if (!plat::HostPacesFrames()) {
          const double now = c.Ms();
          if (now < c.due) plat::Delay(std::uint32_t(std::ceil(c.due - now)));
          // A late frame starts the count afresh rather than hurrying to catch up.
          c.due = std::max(c.due + c.frameMs, c.Ms());
        }
      }
      // The window timer ticks on its own clock, between frames.
      while (plat::TickCount() - c.lastTimer1 >= 100) {
        c.lastTimer1 += 100;
        app.RunSlowTimer();
      }
      app.RunFrame();
      if (plat::DisplayLost()) EndWithoutDisplay();

      for (const auto& shot : script->ShotsForFrame(c.frame)) {
        const auto path = std::filesystem::absolute(startDir / shot).string();
        std::string error;
        if (!app.Device().SaveScreenshot(path, &error))
          plat::Log(plat::LogLevel::Error, "screenshot " + path + ": " + error);
      }
      ++c.frame;
      return !(options.frames > 0 && c.frame >= options.frames);
    };
    plat::RunFrames(frame, finished);
  }
  const int exitCode = run->exitCode;
  delete run;
  plat::StopGamepads();
  plat::StopSystem();
  return exitCode;
}

}  // namespace app

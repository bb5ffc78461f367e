#include "app/host.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/form1.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/system.h"

namespace app {

namespace {

constexpr std::uint32_t kMinFrameMs = 5;  // at most 200 frames a second

// The game names its files relative to its own folder.
bool EnterGameDir(const Options& options, const char* argv0) {
  std::filesystem::path dir = options.gameDir;
  if (dir.empty()) {
    dir = plat::ProgramFolder();
    if (dir.empty() && argv0) dir = std::filesystem::absolute(argv0).parent_path();
  }
  std::error_code ec;
  if (!dir.empty()) std::filesystem::current_path(dir, ec);
  if (ec) {
    plat::Log(plat::LogLevel::Error, "cannot use the game folder " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

// A scripted click on a control, wherever the layouts put it.
void ClickControl(TForm1& form, const std::string& name) {
  plat::gui::Control* c = form.Gui().Find(name);
  if (!c) {
    plat::Log(plat::LogLevel::Warning, "script: no control called " + name);
    return;
  }
  const plat::Rect r = c->ScreenRect();
  plat::InputEvent e;
  e.x = r.x + r.w / 2;
  e.y = r.y + r.h / 2;
  e.button = 1;
  for (auto type : {plat::InputEvent::Type::MouseMove, plat::InputEvent::Type::MouseDown,
                    plat::InputEvent::Type::MouseUp}) {
    e.type = type;
    form.HandleEvent(e);
  }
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

  plat::InputScript script;
  if (!options.script.empty()) {
    std::string error;
    if (!script.LoadFile(options.script, &error)) {
      plat::Log(plat::LogLevel::Error, error);
      return 2;
    }
  }
  // Resolve output paths before moving into the game folder.
  std::string screenshot = options.screenshot;
  if (!screenshot.empty()) screenshot = std::filesystem::absolute(screenshot).string();
  const std::filesystem::path startDir = std::filesystem::current_path();

  std::string startError;
  if (!plat::StartSystem(&startError)) {
    plat::ShowMessage("Drainfall", "Failed to initialize device!", plat::MessageKind::Error);
    plat::Log(plat::LogLevel::Error, startError);
    return 1;
  }
  if (!EnterGameDir(options, argv0)) {
    plat::StopSystem();
    return 1;
  }

  int exitCode = 0;
  {
    TForm1 form;
    ::StartOptions start;
    start.headless = options.headless;
    start.software = options.software;
    form.LogStates = options.logStates;
    form.LogSounds = options.logSounds;
    start.seed = options.seed;
    if (!form.FormCreate(start)) {
      exitCode = 1;
    } else {
      plat::StartTextInput();
      std::vector<plat::InputEvent> events;
      std::uint32_t lastPass = plat::TickCount();
      std::uint32_t lastTimer1 = plat::TickCount();  // the 100 ms window timer
      for (int frame = 0; !form.Terminated(); ++frame) {
        events.clear();
        plat::PollEvents(events);
        script.EventsForFrame(frame, events);
        for (const auto& e : events) {
          if (e.type == plat::InputEvent::Type::ClickControl) ClickControl(form, e.name);
          else form.HandleEvent(e);
          if (form.Terminated()) break;
        }
        if (form.Terminated()) break;

        if (options.headless) {
          plat::AdvanceFixedClock(std::uint32_t(options.frameMs));
        } else {
          // Pace the frames: sleep while disabled, keep at least 5 ms between frames.
          if (!form.TimerEnabled()) {
            plat::Delay(5);
            --frame;
            continue;
          }
          const std::uint32_t now = plat::TickCount();
          if (now - lastPass < kMinFrameMs) plat::Delay(kMinFrameMs - (now - lastPass));
          lastPass = plat::TickCount();
        }
        // The window timer ticks on its own clock, between frames.
        while (plat::TickCount() - lastTimer1 >= 100) {
          lastTimer1 += 100;
          form.Timer1Timer();
        }
        form.TimerTimer();

        for (const auto& shot : script.ShotsForFrame(frame)) {
          const auto path = std::filesystem::absolute(startDir / shot).string();
          std::string error;
          if (!form.Device().SaveScreenshot(path, &error))
            plat::Log(plat::LogLevel::Error, "screenshot " + path + ": " + error);
        }
        if (options.frames > 0 && frame + 1 >= options.frames) break;
      }
      if (!screenshot.empty()) {
        std::string error;
        if (!form.Device().SaveScreenshot(screenshot, &error)) {
          plat::Log(plat::LogLevel::Error, "screenshot " + screenshot + ": " + error);
          exitCode = 1;
        }
      }
    }
  }
  plat::StopSystem();
  return exitCode;
}

}  // namespace app

#pragma once
// Small services of the operating system: start and stop, the clock, message
// boxes and the shell's "open". Headless runs swap the last two for recorders.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace plat {

// Starts the system layer (video, timer and events); false with the reason.
bool StartSystem(std::string* error);
void StopSystem();
// Headless runs: no window and no sound device (call before StartSystem).
void UseDummyDrivers();
// After StartSystem: false with the reason when no real display was found and
// SDL fell back to drawing nowhere (from SSH or a text console), unless that
// was asked for (SDL_VIDEODRIVER).
bool DisplayAvailable(std::string* why);
// The folder the program was started from (empty when unknown).
std::filesystem::path ProgramFolder();
// The desktop's name for the game's window class (X11, Wayland), which
// matches the window to its desktop entry; a no-op elsewhere. Call before
// StartSystem.
void SetDesktopAppId(const char* appId);
// Standard output and error reach the console this was started from, if any
// (a Windows program without a console window of its own has them nowhere);
// a no-op elsewhere.
void UseParentConsole();
// Typed characters arrive as text events from now on.
void StartTextInput();

// Milliseconds since start: the game's one clock. With a fixed clock the value only moves when
// AdvanceFixedClock is called, so headless runs are repeatable.
std::uint32_t TickCount();
void UseFixedClock(std::uint32_t startMs = 1);
void AdvanceFixedClock(std::uint32_t ms);
bool FixedClockActive();
// Waits about ms milliseconds (the real clock, not the fixed one).
void Delay(std::uint32_t ms);
// Waits until an event is queued (it stays queued) or ms milliseconds pass.
void WaitForEvent(std::uint32_t ms);
// A fast-moving counter, for seeding.
std::uint64_t PerformanceCounter();

enum class MessageKind { Error, Information, Warning };
// Modal message box with one OK button.
void ShowMessage(const std::string& title, const std::string& text, MessageKind kind);
// Replaces the message box (tests, headless runs); an empty handler restores it.
void SetMessageHandler(std::function<void(const std::string& title, const std::string& text, MessageKind)> handler);

// Opens a file or web address with the desktop's default program.
bool ShellOpen(const std::string& target);
// What ShellOpen hands to the desktop: an existing file as an absolute
// file:// address, a well-formed http(s) address; "" when the target is refused.
std::string ShellOpenUrl(const std::string& target);
void SetShellOpenHandler(std::function<bool(const std::string& target)> handler);

}  // namespace plat

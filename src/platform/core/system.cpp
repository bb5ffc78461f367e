/*
 * Wraps SDL, curl and a few system calls behind plain functions; the state they share is two
 * replaceable handlers and a switchable clock. ShowMessage and ShellOpen copy their handler under
 * a mutex and call the copy after releasing it; with none set they go on to the real box or
 * desktop. ShellOpen passes its target through ShellOpenUrl, which gives a web address from
 * WebAddress, a file address from FileUrl, or an empty string that stops the call. UseDummyDrivers
 * and SetDesktopAppId only leave settings that SDL reads while starting, so they must run before
 * StartSystem.
 */
#include "platform/core/system.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <curl/curl.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cstdlib>
#endif

#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace plat {
namespace {

// While this is false TickCount ignores gFixedNow and reads SDL's timer.
std::atomic<bool> gFixedClock{false};
std::atomic<std::uint32_t> gFixedNow{0};

// Guards both handlers below; it is held only to copy or replace one, never during a call to it.
std::mutex gHandlerMutex;
std::function<void(const std::string&, const std::string&, MessageKind)> gMessageHandler;
std::function<bool(const std::string&)> gShellHandler;

Uint32 BoxFlag(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
      return SDL_MESSAGEBOX_ERROR;
    case MessageKind::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case MessageKind::Information:
      break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

// A headless run must never wait on a box nobody can see or close.
bool HeadlessVideo() {
  // Before video has started there is no current driver, so the environment variable decides; with
  // neither, the run does not count as headless.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// Explicit ranges keep the answer independent of the locale. The slash is let through so that a
// path keeps its separators.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

std::string FileUrl(const std::filesystem::path& file) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  const std::u8string text = file.generic_u8string();
  // npos equals no index in the loop, so unless a drive's colon is found each colon is escaped as
  // %3A.
  std::size_t driveColon = std::string::npos;
#ifdef _WIN32
  // C:/Games/x is file:///C:/Games/x, its drive's colon as it stands.
  if (file.has_root_name()) {
    url += '/';
    driveColon = text.find(u8':');
  }
#endif
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (Unreserved(c) || i == driveColon) {
      url += static_cast<char>(c);
    } else {
      // One escape per UTF-8 byte, high half first: a space (0x20) gives "%20", and a two-byte
      // character such as 0xC3 0xA9 gives "%C3%A9".
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// The address as curl's parser (the browser's, in a web page) understands
// it, when it is a plain web address; empty otherwise. Only such addresses
// reach the desktop.
std::string WebAddress(const std::string& target) {
  // The loop variable is unsigned on purpose: with a signed char, bytes from 0x80 up would be
  // negative and be refused by the <= 32 test as if they were control characters.
  for (unsigned char c : target) {
    if (c <= 32 || c == 127) return {};
  }
#ifdef __EMSCRIPTEN__
  // The script returns the address of a block from _malloc, or 0 when refused. The block belongs
  // to this function, which copies it and then frees it.
  char* parsed = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT(
      {
        try {
          var url = new URL(UTF8ToString($0));
          if ((url.protocol != 'http:' && url.protocol != 'https:') || !url.hostname) return 0;
          var text = url.href;
          var size = lengthBytesUTF8(text) + 1;
          var out = _malloc(size);
          stringToUTF8(text, out, size);
          return out;
        } catch (e) {
          return 0;
        }
      },
      target.c_str())));
  if (!parsed) return {};
  std::string result = parsed;
  std::free(parsed);
  return result;
#else
  CURLU* url = curl_url();
  if (!url) return {};
  std::string result;
  // The flag lets curl parse schemes it cannot transfer itself, so the decision rests on the
  // explicit http and https test below and not on how curl was built.
  if (curl_url_set(url, CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* full = nullptr;
    // The order matters: && stops at the first failed fetch, so host and scheme are read only once
    // they have been filled in. Pointers not reached stay null, which curl_free accepts.
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK && host[0] != '\0' &&
        (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https"))) {
      result = full;
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(full);
  }
  curl_url_cleanup(url);
  return result;
#endif
}

bool HasWebScheme(const std::string& target) {
  auto starts = [&](const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return target.size() >= n && EqualsNoCase(std::string_view(target).substr(0, n), prefix);
  };
  return starts("http://") || starts("https://");
}

}  // namespace

bool StartSystem(std::string* error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

void StopSystem() { SDL_Quit(); }

bool DisplayAvailable(std::string* why) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A real driver, or none at all, returns here; only the two drivers that draw nowhere need the
  // check of what was asked for.
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // A substring search, because the hint may hold a comma-separated list: "x11,dummy" counts as
  // having asked for "dummy".
  if (asked && std::strstr(asked, driver)) return true;
  if (why) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts the same as one that is not set.
    if ((!x11 || !*x11) && (!wayland || !*wayland))
      *why =
          "No display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set (started from SSH or a text "
          "console?).";
    else
      *why = std::string("No display could be opened (DISPLAY=") + (x11 ? x11 : "") +
             ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ").";
  }
  return false;
}

void UseDummyDrivers() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

std::filesystem::path ProgramFolder() {
  std::filesystem::path folder;
  // SDL allocates this string and the caller must release it with SDL_free; on null the folder
  // stays empty.
  if (char* base = SDL_GetBasePath()) {
    folder = PathFromUtf8(base);
    SDL_free(base);
  }
  return folder;
}

void StartTextInput() { SDL_StartTextInput(); }

void Delay(std::uint32_t ms) { SDL_Delay(ms); }

void WaitForEvent(std::uint32_t ms) { SDL_WaitEventTimeout(nullptr, int(ms)); }

std::uint64_t PerformanceCounter() { return SDL_GetPerformanceCounter(); }

std::uint32_t TickCount() {
  if (gFixedClock.load()) return gFixedNow.load();
  return SDL_GetTicks();
}

void UseFixedClock(std::uint32_t startMs) {
  // The start value is stored before the flag, so a thread that sees the fixed clock switched on
  // cannot read the time from before it.
  gFixedNow.store(startMs);
  gFixedClock.store(true);
}

// Unsigned arithmetic wraps past 4294967295 to 0, so compare times by their difference. The value
// moves even while the fixed clock is off, but UseFixedClock then overwrites it.
void AdvanceFixedClock(std::uint32_t ms) { gFixedNow.fetch_add(ms); }

bool FixedClockActive() { return gFixedClock.load(); }

void ShowMessage(const std::string& title, const std::string& text, MessageKind kind) {
  // Calling a copy outside the lock lets the handler call SetMessageHandler itself; under the lock
  // that would deadlock, as the mutex is not recursive.
  std::function<void(const std::string&, const std::string&, MessageKind)> handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = gMessageHandler;
  }
  if (handler) {
    handler(title, text, kind);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A box in the page, over the game, which plays on (a browser's alert
  // would stop everything until it is answered).
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  EM_ASM(
      {
        if (typeof Module.showNotice == 'function') Module.showNotice(UTF8ToString($0));
      },
      text.c_str());
  (void)kind;
  return;
#endif
  // The headless test runs first and skips the box altogether; a box that SDL fails to show ends
  // up on the error stream too, so the text is not lost.
  if (HeadlessVideo() || SDL_ShowSimpleMessageBox(BoxFlag(kind), title.c_str(), text.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

void SetMessageHandler(std::function<void(const std::string& title, const std::string& text, MessageKind)> handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  gMessageHandler = std::move(handler);
}

bool ShellOpen(const std::string& target) {
  std::function<bool(const std::string&)> handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = gShellHandler;
  }
  // A handler takes the target as given, before ShellOpenUrl has judged it, and its answer is the
  // result.
  if (handler) return handler(target);

  const std::string url = ShellOpenUrl(target);
  // Anything refused never reaches the desktop, and nothing reaches a shell.
  if (url.empty()) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::string ShellOpenUrl(const std::string& target) {
  // An embedded NUL would end the string early at c_str(), so the part that was checked and the
  // part that is used could differ.
  if (target.empty() || target.find('\0') != std::string::npos) return {};
  if (HasWebScheme(target)) return WebAddress(target);
#ifdef __EMSCRIPTEN__
  return {};  // the page's files live in its own memory: nothing a new tab could open
#endif
  try {
    std::error_code ec;
    const std::filesystem::path file = ResolvePath(target);
    if (!std::filesystem::exists(file, ec)) return {};
    // A file address needs a full path. Normalising it afterwards folds "." and ".." by text
    // alone: "/a/b/../c" becomes "/a/c" without following links.
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    if (ec) return {};
    return FileUrl(full.lexically_normal());
  } catch (const std::exception&) {
    return {};
  }
}

void SetShellOpenHandler(std::function<bool(const std::string& target)> handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  gShellHandler = std::move(handler);
}

void SetDesktopAppId(const char* appId) {
#ifndef _WIN32
  // The last argument 0 keeps a value the user has already set in the environment.
  setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
#else
  (void)appId;
#endif
}

void UseParentConsole() {
#ifdef _WIN32
  // Output already redirected (a pipe, a file) is left where it goes.
  auto reopen = [](DWORD which, std::FILE* stream) {
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) std::freopen("CONOUT$", "w", stream);
  };
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // With both handles in place no console is attached; one missing handle is enough to try.
  const bool missing = out == nullptr || out == INVALID_HANDLE_VALUE || err == nullptr || err == INVALID_HANDLE_VALUE;
  if (missing && AttachConsole(ATTACH_PARENT_PROCESS)) {
    reopen(STD_OUTPUT_HANDLE, stdout);
    reopen(STD_ERROR_HANDLE, stderr);
  }
#endif
}

}  // namespace plat

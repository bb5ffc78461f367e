/*
 * Produces the game's InputEvents from two sources: the live SDL queue and a text script that
 * names a frame for each action. PollEvents drains the queue and appends what it translates.
 * InputScript::Load parses a whole script into steps and shots sorted by frame, and EventsForFrame
 * and ShotsForFrame then hand out those of one frame. Both sources build typed text with
 * TypedCharacters and CharEvent, so a scripted character has the same form as a real one. The pad
 * name tables serve the script parser and the public name lookups alike.
 */
#include "platform/core/events.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/core/sdl_keys.h"
#include "platform/core/sdl_pads.h"

namespace plat {
namespace {

void SetModifiers(InputEvent& e, Uint16 mod) {
  e.shift = (mod & KMOD_SHIFT) != 0;
  e.ctrl = (mod & KMOD_CTRL) != 0;
  e.alt = (mod & KMOD_ALT) != 0;
}

InputEvent Make(InputEvent::Type type) {
  InputEvent e;
  e.type = type;
  return e;
}

// ---- script parsing

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  // The word is a view into the same text as rest, so nothing is copied and it lives only as long
  // as that text. At the end of the line the word is empty, which callers take as "missing".
  rest = Trim(rest);
  std::size_t end = rest.find_first_of(" \t");
  if (end == std::string_view::npos) end = rest.size();
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// The whole word must be a number: "12px", "+5" and values too big for an int are refused. For
// "12px" the 12 is still written to value, so use value only after a true result.
bool ParseInt(std::string_view word, int& value) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The index is the PadButton value, since the lookups below cast between the two. The order must
// therefore follow the enum, or a script would press a different button than it names.
constexpr std::string_view kPadButtonNames[kPadButtonCount] = {"a",
                                                               "b",
                                                               "x",
                                                               "y",
                                                               "back",
                                                               "guide",
                                                               "start",
                                                               "leftstick",
                                                               "rightstick",
                                                               "leftshoulder",
                                                               "rightshoulder",
                                                               "dpup",
                                                               "dpdown",
                                                               "dpleft",
                                                               "dpright"};
// Indexed by PadAxis value in the same way, so the order counts here too.
constexpr std::string_view kPadAxisNames[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                           "righty", "lefttrigger", "righttrigger"};

// A plain decimal ("-1.5", ".25", "2e3"): what from_chars takes for a
// float. The web build's library has no float from_chars, so the form is
// checked here and strtof (the "C" locale: the game never sets another)
// reads it; no sign '+', spaces, hex, "inf" or "nan".
bool ParseFloat(std::string_view word, float& value) {
  std::size_t i = 0;
  // Moves i over a run of digits and tells how many there were; the checks below share i as their
  // place in the word.
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
    return i - from;
  };
  if (i < word.size() && word[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < word.size() && word[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits count on either side of the point, so ".25" and "1." pass, while "-", "." and "e5"
  // fail.
  if (mantissa == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
    if (digits() == 0) return false;
  }
  if (i != word.size()) return false;
  // strtof needs a terminating zero, which a string_view does not promise.
  const std::string text(word);
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // refuse a good number. "1e60" is well formed and is refused only by the test after the call.
  errno = 0;
  const float v = std::strtof(text.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

// Splits UTF-8 text into one string a character and leaves out what cannot be typed. The lead byte
// gives the length: 0x41 stands alone, 0xC3 announces 2 bytes, and a stray continuation byte such
// as 0x85 gives 0. Nothing reports what was dropped; a caller who cares can compare lengths, as
// the script's text command does.
std::vector<std::string> TypedCharacters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    // The length is checked first, so a sequence cut off by the end of the text is not read past
    // it. Each further byte must have the form 10xxxxxx.
    bool whole = n > 0 && at + n <= text.size();
    for (std::size_t i = 1; whole && i < n; ++i) whole = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
    if (!whole) {
      // Only the one byte is skipped, so in 0xE2 followed by 'a' the 'a' is still typed.
      ++at;  // a broken sequence types nothing
      continue;
    }
    // Control characters (tab, delete, C1) are keys, not text.
    const bool control =
        n == 1 ? (lead < 32 || lead == 127) : n == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    // The bytes C2 85 (U+0085) are dropped here, while C2 A0, the no-break space, is kept.
    if (!control) out.emplace_back(text.substr(at, n));
    at += n;
  }
  return out;
}

InputEvent CharEvent(const std::string& character) {
  InputEvent e;
  e.type = InputEvent::Type::Char;
  e.text = character;
  // ch is filled only for one-byte characters; a longer one is found whole in text, and ch keeps
  // its default.
  if (character.size() == 1) e.ch = character[0];
  return e;
}

std::string_view PadButtonName(PadButton button) {
  const auto i = std::size_t(button);
  // A value beyond the table gives "?" instead of reading past its end.
  return i < std::size(kPadButtonNames) ? kPadButtonNames[i] : std::string_view("?");
}

std::string_view PadAxisName(PadAxis axis) {
  const auto i = std::size_t(axis);
  return i < std::size(kPadAxisNames) ? kPadAxisNames[i] : std::string_view("?");
}

// The match is exact and minds case: "dpleft" is found, "DpLeft" is not.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kPadButtonNames); ++i)
    if (kPadButtonNames[i] == name) return PadButton(i);
  return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kPadAxisNames); ++i)
    if (kPadAxisNames[i] == name) return PadAxis(i);
  return std::nullopt;
}

// Without a window manager nobody enforces the window's minimum size: a
// window made smaller than it grows back at once.
static void KeepMinimumSize(Uint32 windowId, int width, int height) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  // The window may be gone by the time its event is read, and a fullscreen window has its size
  // from the display.
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
  int minWidth = 0, minHeight = 0;
  SDL_GetWindowMinimumSize(window, &minWidth, &minHeight);
  // Each side is raised on its own: with a minimum of 640x480, a window of 300x900 is asked to
  // become 640x900. A window at or above the minimum does not get here, so the resize does not go
  // on calling for itself.
  if (width < minWidth || height < minHeight)
    SDL_SetWindowSize(window, std::max(width, minWidth), std::max(height, minHeight));
}

// Empties SDL's queue and appends to out in arrival order; what out already holds stays. One SDL
// event can give no event, one, or several, as typed text does.
void PollEvents(std::vector<InputEvent>& out) {
  // Closing the last window makes SDL queue SDL_QUIT right behind the window
  // event; the game must see that as one close request, not a kill.
  bool afterClose = false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // The mark holds for just the one event after a close. Close then quit gives a single
    // CloseRequest, but with another event between them the quit is passed on as well.
    const bool wasAfterClose = afterClose;
    afterClose = false;
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat arrives as further key-downs, as on Windows.
        InputEvent e = Make(ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
        e.key = VirtualKeyFromSdl(ev.key.keysym.sym, ev.key.keysym.scancode);
        SetModifiers(e, ev.key.keysym.mod);
        e.repeat = ev.key.repeat != 0;
        out.push_back(e);
        break;
      }
      case SDL_TEXTINPUT:
        // One event a character; what a text field takes is its own choice.
        for (const std::string& c : TypedCharacters(ev.text.text)) out.push_back(CharEvent(c));
        break;
      case SDL_MOUSEMOTION: {
        InputEvent e = Make(InputEvent::Type::MouseMove);
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        // SDL's mouse events carry no modifier keys, so the current keyboard state is asked for
        // instead.
        SetModifiers(e, static_cast<Uint16>(SDL_GetModState()));
        out.push_back(e);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Only buttons 1 to 3 pass; the extra side buttons, 4 and up, are dropped.
        if (ev.button.button < SDL_BUTTON_LEFT || ev.button.button > SDL_BUTTON_RIGHT) break;
        InputEvent e = Make(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp);
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.button = ev.button.button;  // SDL numbers them 1 left, 2 middle, 3 right too
        SetModifiers(e, static_cast<Uint16>(SDL_GetModState()));
        out.push_back(e);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            out.push_back(Make(InputEvent::Type::CloseRequest));
            afterClose = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(Make(InputEvent::Type::Activate));
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:  // nothing to draw for, whatever the focus does
            out.push_back(Make(InputEvent::Type::Deactivate));
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            out.push_back(Make(InputEvent::Type::Exposed));
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            KeepMinimumSize(ev.window.windowID, ev.window.data1, ev.window.data2);
            break;
          default:
            break;
        }
        break;
      case SDL_QUIT:
        if (!wasAfterClose) out.push_back(Make(InputEvent::Type::Quit));
        break;
      default:
        // Whatever is not handled above is offered to the pad translation, which gets the same
        // list to add to.
        TranslatePadEvent(ev, out);
        break;
    }
  }
}

// Reads one command a line in the form "frame command arguments". The first bad line ends the
// parse with its number and a reason. Everything is gathered in locals, so after a failure the
// script loaded before is still in place.
bool InputScript::Load(const std::string& text, std::string* error) {
  std::vector<Step> steps;
  std::vector<std::pair<int, std::string>> shots;
  // Returns false so that a caller can report and leave in one statement; error may be null.
  auto fail = [&](int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  };

  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    std::string_view rest = Trim(raw);
    // '#' starts a comment only as the first character that is not blank. Skipped lines have been
    // counted already, so the reported numbers match the file.
    if (rest.empty() || rest.front() == '#') continue;

    int frame = 0;
    const std::string_view frameWord = NextWord(rest);
    // A command may release on the next frame, so the last frame stays free.
    if (!ParseInt(frameWord, frame) || frame < 0 || frame == INT_MAX)
      return fail(lineNo, "'" + std::string(frameWord) + "' is not a frame number (0 or more)");
    const std::string command(NextWord(rest));

    // The event is copied into the step, so the branches below can change the same e and add it
    // again.
    auto add = [&](int f, InputEvent e) { steps.push_back({f, e}); };
    // Takes the next word off rest and reports the failure itself, so callers only need to return
    // false. keyCode builds on it and adds the range check.
    auto number = [&](const char* what, int& value) {
      const std::string_view word = NextWord(rest);
      if (ParseInt(word, value)) return true;
      fail(lineNo, command + " needs a number for " + what +
                       (word.empty() ? std::string() : ", not '" + std::string(word) + "'"));
      return false;
    };
    auto keyCode = [&](int& value) {
      if (!number("the key code", value)) return false;
      if (value >= 0 && value <= 255) return true;
      fail(lineNo, "key code " + std::to_string(value) + " is outside 0..255");
      return false;
    };

    if (command == "text") {
      // Everything after the single space that ends the word is typed,
      // so leading and inner blanks count.
      const auto at = static_cast<std::size_t>(rest.data() - raw.data()) + 1;
      // rest is still a view into raw, so the pointer difference is an index. In "5 text  hi" the
      // word ends at index 6 and typing starts at 7, which gives " hi". With nothing after the
      // word, at lies beyond the end of raw, where substr would throw.
      std::string_view typed = at < raw.size() ? std::string_view(raw).substr(at) : std::string_view();
      if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
      const std::vector<std::string> characters = TypedCharacters(typed);
      std::size_t length = 0;
      for (const auto& c : characters) length += c.size();
      // TypedCharacters drops bad bytes and control characters silently, so a smaller sum shows
      // that something was lost. "a", a tab and "b" make 3 bytes but give back only 2.
      if (length != typed.size()) return fail(lineNo, "text can only type printable characters (UTF-8)");
      for (const auto& c : characters) add(frame, CharEvent(c));
      continue;
    }
    if (command == "shot") {
      // The rest of the line is the name, so it may contain blanks. Like text, this command leaves
      // the loop early and skips the check for leftover words.
      const std::string_view file = Trim(rest);
      if (file.empty()) return fail(lineNo, "shot needs a file name");
      shots.emplace_back(frame, std::string(file));
      continue;
    }

    if (command == "key" || command == "down" || command == "up") {
      // "10 key 13" gives a KeyDown on frame 10 and a KeyUp on frame 11, while down and up each
      // give their one event on the frame named.
      InputEvent e;
      if (!keyCode(e.key)) return false;
      if (command != "up") {
        e.type = InputEvent::Type::KeyDown;
        add(frame, e);
      }
      if (command != "down") {
        e.type = InputEvent::Type::KeyUp;
        add(command == "key" ? frame + 1 : frame, e);
      }
    } else if (command == "move" || command == "click") {
      // A click first moves the pointer to the spot, then presses in the same frame and releases
      // on the next. The stable sort below keeps the move ahead of the press.
      InputEvent e = Make(InputEvent::Type::MouseMove);
      if (!number("x", e.x) || !number("y", e.y)) return false;
      add(frame, e);
      if (command == "click") {
        e.button = 1;
        e.type = InputEvent::Type::MouseDown;
        add(frame, e);
        e.type = InputEvent::Type::MouseUp;
        add(frame + 1, e);
      }
    } else if (command == "clickon") {
      // Carries a control's name instead of a position, as a single event with no separate press
      // and release.
      InputEvent e = Make(InputEvent::Type::ClickControl);
      e.name = std::string(NextWord(rest));
      if (e.name.empty()) return fail(lineNo, "clickon needs a control name");
      add(frame, e);
    } else if (command.rfind("pad", 0) == 0 || command == "axis") {
      // The outer test takes any word that begins with "pad", so a misspelt one such as "padx" is
      // turned away by the last branch in here.
      InputEvent e;
      if (command == "padadd" || command == "padremove") {
        e.type = command == "padadd" ? InputEvent::Type::PadAdded : InputEvent::Type::PadRemoved;
      } else if (command == "pad" || command == "paddown" || command == "padup") {
        const std::string_view word = NextWord(rest);
        const auto button = PadButtonFromName(word);
        if (!button)
          return fail(lineNo, command + " needs a button name (a, b, x, y, back, start, dpleft ...)" +
                                  (word.empty() ? std::string() : ", not '" + std::string(word) + "'"));
        e.padButton = *button;
        e.type = command == "padup" ? InputEvent::Type::PadButtonUp : InputEvent::Type::PadButtonDown;
      } else if (command == "axis") {
        const std::string_view word = NextWord(rest);
        const auto axis = PadAxisFromName(word);
        if (!axis)
          return fail(lineNo, "axis needs an axis name (leftx, lefty, rightx, righty, lefttrigger, righttrigger)" +
                                  (word.empty() ? std::string() : ", not '" + std::string(word) + "'"));
        e.padAxis = *axis;
        e.type = InputEvent::Type::PadAxisMotion;
        const std::string_view valueWord = NextWord(rest);
        // Triggers run from 0 to 1 and the other axes from -1 to 1, so -0.5 is fine for leftx and
        // refused for lefttrigger.
        const float lowest = *axis == PadAxis::LeftTrigger || *axis == PadAxis::RightTrigger ? 0.0f : -1.0f;
        if (!ParseFloat(valueWord, e.value) || e.value < lowest || e.value > 1.0f)
          return fail(lineNo, "axis " + std::string(word) + " needs a value from " + (lowest < 0 ? "-1" : "0") +
                                  " to 1" +
                                  (valueWord.empty() ? std::string() : ", not '" + std::string(valueWord) + "'"));
      } else {
        return fail(lineNo, "unknown command '" + command + "'");
      }
      // Scripted pads are numbered from 1 and get ids below zero, apart from real ones.
      int padNumber = 1;
      // The pad number is optional and stands last: "30 pad a" means pad 1, while "30 pad a 2"
      // presses on frame 30 and releases on frame 31 with pad id -2.
      if (!Trim(rest).empty()) {
        if (!number("the pad number", padNumber)) return false;
        if (padNumber < 1 || padNumber > 16) return fail(lineNo, command + " names pads 1 to 16");
      }
      e.pad = -padNumber;
      if (e.type == InputEvent::Type::PadAdded) e.name = "Virtual pad " + std::to_string(padNumber);
      add(frame, e);
      if (command == "pad") {
        e.type = InputEvent::Type::PadButtonUp;
        add(frame + 1, e);
      }
    } else if (command == "close") {
      add(frame, Make(InputEvent::Type::CloseRequest));
    } else if (command == "activate") {
      add(frame, Make(InputEvent::Type::Activate));
    } else if (command == "deactivate") {
      add(frame, Make(InputEvent::Type::Deactivate));
    } else if (command.empty()) {
      return fail(lineNo, "a command must follow the frame number");
    } else {
      return fail(lineNo, "unknown command '" + command + "'");
    }
    // Leftover words are an error rather than ignored, so "5 key 13 14" fails with "unexpected
    // '14'".
    if (!Trim(rest).empty()) return fail(lineNo, "unexpected '" + std::string(Trim(rest)) + "' after " + command);
  }

  // Lines need not be in frame order; within a frame the file order holds.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
  std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only reached when every line was good, so steps and shots are replaced together.
  steps_ = std::move(steps);
  shots_ = std::move(shots);
  return true;
}

// Reads the file whole and passes it to Load, and puts the file's name before any error from
// there.
bool InputScript::LoadFile(const std::string& path, std::string* error) {
  const std::filesystem::path file = ResolvePath(path);
  std::error_code ec;
  std::ifstream in;
  // A directory may open as a stream on some systems, so only regular files are opened. With ec
  // given, a missing file yields false instead of an exception.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it passes the next check and loads as
  // an empty script.
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    if (error) *error = "cannot read the input script " + file.string();
    return false;
  }
  if (Load(text.str(), error)) return true;
  if (error) *error = file.string() + ", " + *error;
  return false;
}

// Appends the frame's events to out without using them up, so asking twice gives them twice. The
// binary search relies on the order Load leaves; a frame that is not asked for has its events
// passed over.
void InputScript::EventsForFrame(int frame, std::vector<InputEvent>& out) {
  auto first = std::lower_bound(steps_.begin(), steps_.end(), frame, [](const Step& s, int f) { return s.frame < f; });
  for (auto it = first; it != steps_.end() && it->frame == frame; ++it) out.push_back(it->event);
}

std::vector<std::string> InputScript::ShotsForFrame(int frame) const {
  std::vector<std::string> files;
  for (const auto& [f, file] : shots_)
    if (f == frame) files.push_back(file);
  return files;
}

// The last frame on which anything happens, or -1 for an empty script. Releases count: a script
// with only "10 key 13" gives 11.
int InputScript::LastFrame() const {
  int last = -1;
  if (!steps_.empty()) last = steps_.back().frame;
  // A shot may lie beyond the last input event, so both lists have a say.
  for (const auto& shot : shots_) last = std::max(last, shot.first);
  return last;
}

}  // namespace plat

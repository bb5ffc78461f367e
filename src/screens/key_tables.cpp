#include "screens/key_tables.h"

#include "platform/core/keys.h"

namespace screens {

namespace {

using namespace plat::vk;

// The keys bound by their code rather than by the character they type.
constexpr int kSpecialKeys[] = {Tab,  Shift, Control, Space, Prior, Next,   End,
                                Home, Left,  Up,      Right, Down,  Insert, Delete};

KeySet MakeCharKeys() {
  KeySet s;
  s.set('\'');
  for (int c = 42; c <= 57; ++c) s.set(c);  // * + , - . / 0-9
  s.set(59);
  s.set(61);
  for (int c = 65; c <= 93; ++c) s.set(c);  // A-Z [ \ ]
  s.set(96);
  return s;
}

KeySet MakeSpecialKeys() {
  KeySet s;
  for (int c : kSpecialKeys) s.set(c);
  s.set(Pause);
  return s;
}

bool IsSpecialCode(int code, bool withPause) {
  if (code == Pause) return withPause;
  for (int c : kSpecialKeys)
    if (c == code) return true;
  return false;
}

}  // namespace

const KeySet& CompleteCharKeys() {
  static const KeySet s = MakeCharKeys();
  return s;
}

const KeySet& CompleteSpecialKeys() {
  static const KeySet s = MakeSpecialKeys();
  return s;
}

int UpperKey(int code) { return (code >= 'a' && code <= 'z') ? code - 32 : code; }

int CharacterOfKey(int vk) {
  switch (vk) {
    case 106:
      return '*';
    case 107:
      return '+';
    case 111:
    case 191:
      return '/';
    case 186:
      return ';';
    case 187:
      return '=';
    case 188:
      return ',';
    case 192:
      return '`';
    case 219:
      return '[';
    case 220:
      return '\\';
    case 221:
      return ']';
    default:
      return 0;
  }
}

bool CapturableCharacter(int upper) {
  // ' - and . share their numbers with Right, Insert and Delete: a binding
  // could not tell them apart, so they are not offered.
  return upper != '\'' && upper != '-' && upper != '.' && CompleteCharKeys().test(upper);
}

void KeyTables::FormKeyDown(int key) {
  if (key < 0 || key >= 256) return;
  KeyState[key] = 1;
  // Punctuation bindings hold the character's number: the key shows under it too.
  if (const int c = CharacterOfKey(key)) KeyState[c] = 1;
}

void KeyTables::MuteHeld() {
  for (int k = 0; k < 256; ++k) Muted.set(std::size_t(k), KeyState[k] != 0);
}

void KeyTables::LetGo(int key) {
  if (key < 0 || key >= 256) return;
  KeyState[key] = 0;
  Muted.reset(std::size_t(key));
  if (const int c = CharacterOfKey(key)) {
    KeyState[c] = 0;
    Muted.reset(std::size_t(c));
  }
}

void KeyTables::FormKeyUp(int key) {
  if (key < 0 || key >= 256) return;
  KeyState[key] = 0;
  if (Muted.test(std::size_t(key))) {
    // Held into this screen: let go without a release.
    Muted.reset(std::size_t(key));
    if (const int c = CharacterOfKey(key)) {
      KeyState[c] = 0;
      Muted.reset(std::size_t(c));
    }
    return;
  }
  KeyReleased[key] = 1;
  if (const int c = CharacterOfKey(key)) {
    KeyState[c] = 0;
    KeyReleased[c] = 1;
  }
}

void KeyTables::ResetFreeSets() {
  FreeCharKeys = CompleteCharKeys();
  FreeSpecialKeys = CompleteSpecialKeys();
}

void KeyTables::TakeKey(int code) {
  if (IsSpecialCode(code, true)) {
    FreeSpecialKeys.reset(code);
    return;
  }
  const int upper = UpperKey(code);
  if (upper >= 0 && upper < 256 && CompleteCharKeys().test(upper)) FreeCharKeys.reset(upper);
}

void KeyTables::ReturnKey(int code) {
  // Pause is never handed back: once bound it stays taken (it also pauses the game).
  if (IsSpecialCode(code, false)) {
    FreeSpecialKeys.set(code);
    return;
  }
  if (code == Pause) return;
  const int upper = UpperKey(code);
  if (upper >= 0 && upper < 256 && CompleteCharKeys().test(upper)) FreeCharKeys.set(upper);
}

std::string KeyName(int code) {
  switch (code) {
    case Tab:
      return "Tab";
    case Shift:
      return "Shift";
    case Control:
      return "Ctrl";
    case Space:
      return "Space";
    case Prior:
      return "PageUp";
    case Next:
      return "PageDown";
    case End:
      return "End";
    case Home:
      return "Home";
    case Left:
      return "Left";
    case Up:
      return "Up";
    case Right:
      return "Right";
    case Down:
      return "Down";
    case Insert:
      return "Insert";
    case Delete:
      return "Delete";
    default:
      break;
  }
  // Only codes of the character set itself: 112 is F1, not a lower-case p.
  if (code >= 0 && code < 256 && CompleteCharKeys().test(code)) return std::string(1, char(code));
  return "";
}

}  // namespace screens

#include "app/key_tables.h"

namespace app {

namespace {

KeySet MakeCharKeys() {
  KeySet s;
  s.set(39);
  for (int c = 42; c <= 57; ++c) s.set(c);  // * + , - . / 0-9
  s.set(59);
  s.set(61);
  for (int c = 65; c <= 93; ++c) s.set(c);  // A-Z [ \ ]
  s.set(96);
  return s;
}

KeySet MakeSpecialKeys() {
  KeySet s;
  for (int c : {9, 16, 17, 19, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46}) s.set(c);
  return s;
}

bool IsSpecialCode(int code, bool withPause) {
  switch (code) {
    case 9: case 16: case 17: case 32: case 33: case 34: case 35: case 36:
    case 37: case 38: case 39: case 40: case 45: case 46:
      return true;
    case 19:
      return withPause;
    default:
      return false;
  }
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
    case 106: return '*';
    case 107: return '+';
    case 111: case 191: return '/';
    case 186: return ';';
    case 187: return '=';
    case 188: return ',';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    default: return 0;
  }
}

bool CapturableCharacter(int upper) {
  // ' - and . share their numbers with Right, Insert and Delete: a binding
  // could not tell them apart, so they are not offered.
  return upper != 39 && upper != 45 && upper != 46 && CompleteCharKeys().test(upper);
}

void KeyTables::FormKeyDown(int key) {
  if (key < 0 || key >= 256) return;
  KeyState[key] = 1;
  // Punctuation bindings hold the character's number: the key shows under it too.
  if (const int c = CharacterOfKey(key)) KeyState[c] = 1;
}

void KeyTables::FormKeyUp(int key) {
  if (key < 0 || key >= 256) return;
  KeyState[key] = 0;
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
  if (code == 19) return;
  const int upper = UpperKey(code);
  if (upper >= 0 && upper < 256 && CompleteCharKeys().test(upper)) FreeCharKeys.set(upper);
}

std::string KeyName(int code) {
  switch (code) {
    case 9: return "Tab";
    case 16: return "Shift";
    case 17: return "Ctrl";
    case 32: return "Space";
    case 33: return "PageUp";
    case 34: return "PageDown";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Insert";
    case 46: return "Delete";
    default: break;
  }
  // Only codes of the character set itself: 112 is F1, not a lower-case p.
  if (code >= 0 && code < 256 && CompleteCharKeys().test(code)) return std::string(1, char(code));
  return "";
}

}  // namespace app

#pragma once
// The keyboard as the game polls it: keys held, keys released since the last
// frame, the five action bindings and the sets of keys still free to bind.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace screens {

constexpr int kActionCount = 5;  // walk left, walk right, jump, fire, repair

using KeySet = std::bitset<256>;

struct KeyTables {
  std::array<std::uint8_t, 256> KeyState{};
  std::array<std::uint8_t, 256> KeyReleased{};
  KeySet FreeCharKeys;
  KeySet FreeSpecialKeys;

  void FormKeyDown(int key);
  void FormKeyUp(int key);
  void ClearKeyReleased() { KeyReleased.fill(0); }
  bool Released(int key) const { return key >= 0 && key < 256 && KeyReleased[key]; }
  bool Held(int key) const { return key >= 0 && key < 256 && KeyState[key]; }

  // Keys held down when a dialog opens do nothing there until they have
  // been let go: their release is not seen (fire held into a question must
  // not answer it). MuteHeld marks every key held now.
  KeySet Muted;
  void MuteHeld();
  // The key went up where no screen may see it: held no more, no release.
  void LetGo(int key);
  bool IsMuted(int key) const { return key >= 0 && key < 256 && Muted.test(std::size_t(key)); }

  // Both sets complete again.
  void ResetFreeSets();
  // A bound key leaves its set (at start-up, and when an edit shows its key).
  void TakeKey(int code);
  // A released binding goes back to its set.
  void ReturnKey(int code);
};

const KeySet& CompleteCharKeys();
const KeySet& CompleteSpecialKeys();

// The character a punctuation key types, for keys whose code differs from it (0: none).
int CharacterOfKey(int vk);
// Whether a typed character may become a binding.
bool CapturableCharacter(int upperCode);

// The name the controls screen shows for a key code ("Left", "A", "" ...).
std::string KeyName(int code);
// Upper-cases a character code the way bindings store them.
int UpperKey(int code);

}  // namespace screens

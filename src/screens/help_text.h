#pragma once
// The words that name the player's keys: the help pages' lines and the
// first-level tip. Texts name the actions ({left} {right} {jump} {fire}
// {repair}); one function turns them into the keys bound now, so a rebound
// key shows everywhere at once.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace persist {
struct SavedSettings;
}

namespace screens {

constexpr int kHelpPages = 15;

// How a key is written into a text: as "[Name]" (a key cap on the help
// pages) or as the bare name (a label).
enum class KeyStyle { Cap, Plain };

// Replaces each {action} of a text with the key bound to it. A key with no
// name (or an action without a binding) reads "the <action> key".
std::string WithKeys(std::string_view text, std::span<const int> bindings, KeyStyle style);

// A help page's lines (page 0..14), keys filled in, with the page markup:
// [Key] is a key cap, *words* are marked. Empty for a page out of range.
// With a pad plugged in, the pages about the controls end with its buttons.
std::vector<std::string> HelpPageLines(int page, std::span<const int> bindings, bool pad = false);

// The first-level tip under the repair picture.
std::string RepairTip(std::span<const int> bindings);

// The bindings the player saved: while the key-mixing bonus runs (mixed),
// the keys as they were before it (savedKeys, kept by the level's build).
std::vector<int> SavedBindings(const persist::SavedSettings& settings, std::span<const int> savedKeys, bool mixed);

}  // namespace screens

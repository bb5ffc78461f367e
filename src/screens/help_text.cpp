/*
 * Turns texts with action tags into lines that name the player's keys. WithKeys does the
 * replacing, and both the help pages and the repair tip go through it, differing only in the key
 * style they ask for. The bindings are passed in as a list whose order must match the action
 * table; SavedBindings builds such a list from the settings. Nothing is cached, so each call
 * reflects the bindings it is given.
 */
#include "screens/help_text.h"

#include <algorithm>
#include <array>

#include "game/level_controller.h"
#include "persist/config_file.h"
#include "screens/key_tables.h"

namespace screens {

namespace {

struct Action {
  std::string_view tag;   // as written in the texts, without braces
  std::string_view what;  // "the <what> key" when the key has no name
};
// The position here is the index into the bindings: {fire} stands fourth, so it reads bindings[3].
// Reordering these rows would name the wrong keys.
constexpr std::array<Action, kActionCount> kActions{
    {{"left", "walk left"}, {"right", "walk right"}, {"jump", "jump"}, {"fire", "fire"}, {"repair", "repair"}}};

// The page texts; each page's picture holds its heading and scene.
const std::array<std::vector<std::string_view>, kHelpPages> kPages{{
    {"Leaks are flooding the town!", "Repair *every leaking pipe*", "to finish a level."},
    {"{left} {right} walk and {jump} jumps.", "Jump to higher floors and over gaps.",
     "Change the keys in *Options > Controls*."},
    {"Land on a *spring* and you bounce", "three times as high as a jump.", "Springs reach the highest floors."},
    {"Hold {fire} to spray water.", "Keep the stream on a monster", "until it is *washed off*."},
    {"Spraying empties the *water gauge*.", "When it runs dry, the stream stops.",
     "Let go of {fire} and it fills up again."},
    {"Pick up a *weapon tank* to change", "your water for a while: a big stream,", "a long stream, or water balls",
     "that fly far, one after another."},
    {"Stand at a leaking pipe", "and hold {repair}.", "Hold on until the *repair gauge* is full."},
    {"Let go too early and the pipe", "slowly starts leaking again.", "A fixed pipe shines: *no more leaks!*"},
    {"Monsters walk the floors, climb", "up and down, and hunt you.", "Some *spit* at you from afar."},
    {"A bite or a shot takes your *heart*.", "Without it, the next one costs a *life*.",
     "While you blink, nothing can hurt you."},
    {"Washed-off monsters come back", "out of a *leaking pipe* or drop", "from above. Only fixing every pipe",
     "ends the level."},
    {"Burst *bonus bubbles* with water.", "Coins and gems give points, a heart",
     "heals you and the *1-up* gives a life.", "Be quick: bonuses fade away!"},
    {"*Water bomb*: all monsters washed off.", "The snowflake freezes them, lightning",
     "makes them rush, the cloud brings a", "shower and the jester mixes your keys!"},
    {"Your *lives* and your *heart* are", "shown at the top. Falling out of the",
     "level costs a life too; lose them all", "and the game is over."},
    {"Press [P] or [F1] to pause the game.", "[Esc] asks whether to quit.", "Have fun, and keep the town dry!"},
}};

// The pad's line under the pages about walking, spraying, repairing and pausing.
struct PadLine {
  int page;
  std::string_view text;
};
// Pages count from 0, as in kPages, so 14 is the last one. Inserting or moving a page means
// renumbering these entries.
constexpr PadLine kPadLines[] = {
    {1, "Pad: [D-pad] walks and [A] jumps."},
    {3, "Pad: hold [X] or [RT]."},
    {6, "Pad: hold [B] or [LT]."},
    {14, "Pad: [Start] pauses, [Back] quits."},
};

}  // namespace

// Scans the text once, copying plain characters and swapping known tags. With fire bound to Space,
// "Hold {fire}" gives "Hold [Space]" in Cap style and "Hold Space" in Plain.
std::string WithKeys(std::string_view text, std::span<const int> bindings, KeyStyle style) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
    const std::string_view tag =
        close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
    const auto action = std::find_if(kActions.begin(), kActions.end(), [tag](const Action& a) { return a.tag == tag; });
    // An unclosed brace or an unknown tag is kept as written: only the brace is copied here, and
    // the following characters come through on later passes.
    if (close == std::string_view::npos || action == kActions.end()) {
      out += text[i];
      continue;
    }
    const std::size_t index = std::size_t(action - kActions.begin());
    // A list shorter than the action table gives an empty name instead of a read past its end,
    // which leads to the "the fire key" wording below.
    const std::string name = index < bindings.size() ? KeyName(bindings[index]) : std::string();
    if (name.empty()) out += "the " + std::string(action->what) + " key";
    else if (style == KeyStyle::Cap) out += "[" + name + "]";
    else out += name;
    // Lands on the closing brace; the loop's own step then moves past it.
    i = close;
  }
  return out;
}

std::vector<std::string> HelpPageLines(int page, std::span<const int> bindings, bool pad) {
  std::vector<std::string> lines;
  // Must come before the table lookup, which does no range check of its own.
  if (page < 0 || page >= kHelpPages) return lines;
  // Cap style writes the same square brackets that fixed keys such as [P] already have in the
  // texts, so both reach the page in one markup.
  for (std::string_view line : kPages[std::size_t(page)]) lines.push_back(WithKeys(line, bindings, KeyStyle::Cap));
  // The pad's buttons are fixed: they press whatever the actions are bound to.
  for (const PadLine& p : kPadLines)
    if (pad && p.page == page) lines.push_back(WithKeys(p.text, bindings, KeyStyle::Cap));
  return lines;
}

std::string RepairTip(std::span<const int> bindings) {
  return WithKeys("Hold {repair} at a leaking pipe to repair it.", bindings, KeyStyle::Plain);
}

std::vector<int> SavedBindings(const persist::SavedSettings& settings, std::span<const int> savedKeys, bool mixed) {
  // A stored count below zero or above the limit is pulled into range before it is used to build
  // the copy.
  const int count = std::clamp(settings.BoundKeyCount, 0, persist::kMaxBoundKeys);
  std::vector<int> keys(settings.BoundKeys.begin(), settings.BoundKeys.begin() + count);
  // Overwrites only as many entries as both lists have, and the length stays the same. With five
  // bound keys and three saved ones, the first three are replaced and the last two stay as bound.
  if (mixed) std::copy_n(savedKeys.begin(), std::min(savedKeys.size(), keys.size()), keys.begin());
  return keys;
}

}  // namespace screens

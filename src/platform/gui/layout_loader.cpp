// Builds controls from the compiled screen layouts (JSON records of the GUI
// archive, see docs/formats.md). A text is checked whole before anything of it
// reaches the root, so a broken layout never leaves half a screen behind.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/core/archive.h"
#include "platform/gui/gui.h"

namespace plat::gui {
namespace {

using Json = nlohmann::json;

// Top-level forms are built at depth 1, so a control at depth 32 still passes and its child at
// depth 33 is refused. This bounds the recursion in Build.
constexpr int kMaxDepth = 32;

// Only the ASCII letters A to Z change. Other bytes, such as those of UTF-8 characters, pass
// through as they are, so two names differing only in the case of an accented letter stay
// different.
std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The length test must come first: for a name under five characters, size() - 5 would wrap round
// to a huge offset. The case does not matter, so "MAIN.JSON" counts too.
bool EndsWithJson(std::string_view name) {
  return name.size() >= 5 && LowerCase(name.substr(name.size() - 5)) == ".json";
}

// Compares exactly, so the type must already be in lower case, as Build passes it. An unknown type
// gives nullptr, which Build turns into an error.
std::unique_ptr<Control> MakeControl(const std::string& type, const std::string& name) {
  if (type == "form") return std::make_unique<Form>(name);
  if (type == "panel") return std::make_unique<Panel>(name);
  if (type == "picture") return std::make_unique<Picture>(name);
  if (type == "button") return std::make_unique<Button>(name);
  if (type == "label") return std::make_unique<Label>(name);
  if (type == "edit") return std::make_unique<Edit>(name);
  if (type == "listbox") return std::make_unique<ListBox>(name);
  if (type == "gauge") return std::make_unique<Gauge>(name);
  if (type == "checkbox") return std::make_unique<CheckBox>(name);
  return nullptr;
}

// Turns the JSON of one layout text into detached control trees. It asks the root about names but
// never adds to it; LoadLayout does that at the end. One builder must serve all forms of a text,
// because names_ carries the names seen from one Build call to the next. The first fault ends the
// whole build, so error_ describes that one.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(GuiRoot& root) : root_(root) {}

  const std::string& Error() const { return error_; }

  // One control and everything below it; nullptr with Error() set on a fault.
  // parent is the path of the parent ("" at the top), slot where the control
  // sits in it ("forms[2]"), named in messages until the control has a name.
  std::unique_ptr<Control> Build(const Json& j, const std::string& parent, const std::string& slot, int depth) {
    // For example, the first child of "main" is reported as "main/children[0]" until its own name
    // is known, and as "main/" plus that name afterwards.
    std::string where = parent.empty() ? slot : parent + "/" + slot;
    if (!j.is_object()) return Fail(where, "a control must be an object");

    auto type = j.find("type");
    if (type == j.end()) return Fail(where, "missing type");
    if (!type->is_string()) return Fail(where, "type must be a string");
    auto name = j.find("name");
    if (name == j.end()) return Fail(where, "missing name");
    if (!name->is_string() || name->get_ref<const std::string&>().empty())
      return Fail(where, "name must be a non-empty string");

    const std::string& controlName = name->get_ref<const std::string&>();
    std::string path = parent.empty() ? controlName : parent + "/" + controlName;
    // Tested before the children are visited, so a text nested too deeply stops here instead of
    // using up more stack.
    if (depth > kMaxDepth) return Fail(path, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string typeName = LowerCase(type->get_ref<const std::string&>());
    std::unique_ptr<Control> control = MakeControl(typeName, controlName);
    if (!control) return Fail(path, "unknown type \"" + type->get_ref<const std::string&>() + "\"");

    // Names are looked up in any case, so a second one differing only in case
    // could never be found.
    if (!names_.insert(LowerCase(controlName)).second) return Fail(path, "duplicate name in this layout");
    // The controls of this text are not in the root yet, so this finds only those already there;
    // names_ covers the rest.
    if (root_.Find(controlName)) return Fail(path, "duplicate name: already loaded");

    if (!ReadCommon(j, *control, path)) return nullptr;
    if (!ReadKind(j, *control, path)) return nullptr;

    if (auto children = j.find("children"); children != j.end()) {
      if (!children->is_array()) return Fail(path, "children must be an array");
      for (std::size_t i = 0; i < children->size(); ++i) {
        // When a child fails, each level returns nullptr and its unique_ptr frees what was built
        // so far. The message set at the deepest level is passed up unchanged.
        auto child = Build((*children)[i], path, "children[" + std::to_string(i) + "]", depth + 1);
        if (!child) return nullptr;
        control->AddChild(std::move(child));
      }
    }
    return control;
  }

 private:
  // The null pointer type converts to the unique_ptr that Build returns, so a fault can be
  // recorded and returned in one statement. Bad does the same for the readers, which return bool.
  std::nullptr_t Fail(const std::string& where, const std::string& what) {
    error_ = where + ": " + what;
    return nullptr;
  }
  bool Bad(const std::string& where, const std::string& what) {
    Fail(where, what);
    return false;
  }

  // Each reader leaves the value alone when the key is absent.
  bool ReadInt(const Json& j, const char* key, int& out, const std::string& path, int min) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // Going through double lets 3.0 pass as 3 while 3.5 is refused. A double holds every 32-bit
    // integer exactly, so nothing is lost on the way.
    double value = 0;
    if (it->is_number_integer() || it->is_number_unsigned() || it->is_number_float()) value = it->get<double>();
    else return Bad(path, std::string(key) + " must be a number");
    if (!std::isfinite(value) || value != std::floor(value))
      return Bad(path, std::string(key) + " must be a whole number");
    // This must come before the cast below: converting a double outside the range of int is
    // undefined behaviour.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return Bad(path, std::string(key) + " is out of range");
    // Callers with no lower limit pass the smallest int, and then this test cannot fail.
    if (value < min) {
      if (min == 0) return Bad(path, std::string(key) + " must not be negative");
      return Bad(path, std::string(key) + " must be at least " + std::to_string(min));
    }
    out = int(value);
    return true;
  }

  // Numbers do not stand in for booleans: 0 and 1 are refused. A key set to null counts as present
  // and is refused as well, here and in the other readers.
  bool ReadBool(const Json& j, const char* key, bool& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return Bad(path, std::string(key) + " must be true or false");
    out = it->get<bool>();
    return true;
  }

  bool ReadString(const Json& j, const char* key, std::string& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return Bad(path, std::string(key) + " must be a string");
    out = it->get<std::string>();
    return true;
  }

  // The digits are read from the left, four bits each, so "#80FF0000" becomes 0x80FF0000 with the
  // alpha in the top byte. The target is written only once all eight digits have proved valid.
  bool ReadColor(const Json& j, const char* key, Argb& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    const std::string message = std::string(key) + " must be a colour \"#AARRGGBB\"";
    if (!it->is_string()) return Bad(path, message);
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() != 9 || text[0] != '#') return Bad(path, message);
    Argb value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      char c = text[i];
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return Bad(path, message);
      value = (value << 4) | Argb(digit);
    }
    out = value;
    return true;
  }

  bool ReadLook(const Json& j, const char* key, Look& out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    const std::string message = std::string(key) + " must be a look {\"image\": name, \"pattern\": number}";
    if (!it->is_object()) return Bad(path, message);
    // Starts from a fresh Look, so a missing pattern gets the default of Look and not the one the
    // control had. The old look is replaced only when the new one is complete.
    Look look;
    auto image = it->find("image");
    if (image == it->end() || !image->is_string()) return Bad(path, message);
    look.image = image->get<std::string>();
    // The key joins the path, so a fault in the pattern of "idle" names that look and not just the
    // control.
    if (!ReadInt(*it, "pattern", look.pattern, path + " " + key, std::numeric_limits<int>::min())) return false;
    out = std::move(look);
    return true;
  }

  // The chain stops at the first reader that fails. Fields read before it stay changed, which does
  // no harm because Build then discards the control.
  bool ReadCommon(const Json& j, Control& c, const std::string& path) {
    if (!ReadInt(j, "left", c.Left, path, std::numeric_limits<int>::min()) ||
        !ReadInt(j, "top", c.Top, path, std::numeric_limits<int>::min()) || !ReadInt(j, "width", c.Width, path, 0) ||
        !ReadInt(j, "height", c.Height, path, 0) || !ReadBool(j, "visible", c.Visible, path) ||
        !ReadBool(j, "enabled", c.Enabled, path) || !ReadString(j, "caption", c.Caption, path) ||
        !ReadString(j, "font", c.FontName, path) || !ReadColor(j, "font_color", c.FontColor, path) ||
        !ReadColor(j, "font_color2", c.FontColor2, path) || !ReadLook(j, "background", c.Background, path) ||
        !ReadColor(j, "color", c.Color, path) || !ReadInt(j, "fit", c.FitMinSize, path, 0))
      return false;
    // A single text colour paints the whole line.
    if (j.contains("font_color") && !j.contains("font_color2")) c.FontColor2 = c.FontColor;
    // Starting from the control's present value sends an absent key through the same check, so the
    // default must itself be one of the three words. The value is stored in lower case.
    std::string align = c.Align;
    if (!ReadString(j, "align", align, path)) return false;
    align = LowerCase(align);
    if (align != "left" && align != "center" && align != "right")
      return Bad(path, "align must be left, center or right");
    c.Align = align;
    return true;
  }

  // The casts rely on each class reporting its own kind. A new type with keys of its own needs a
  // case here as well as a line in MakeControl; without the case its keys would be silently
  // ignored.
  bool ReadKind(const Json& j, Control& c, const std::string& path) {
    switch (c.GetKind()) {
      case Control::Kind::Button: {
        auto& b = static_cast<Button&>(c);
        return ReadLook(j, "idle", b.Idle, path) && ReadLook(j, "hover", b.Hover, path) &&
               ReadLook(j, "down", b.Down, path) && ReadLook(j, "disabled", b.Disabled, path);
      }
      case Control::Kind::CheckBox: {
        auto& b = static_cast<CheckBox&>(c);
        return ReadBool(j, "checked", b.Checked, path) && ReadLook(j, "checked_look", b.CheckedLook, path) &&
               ReadLook(j, "unchecked_look", b.UncheckedLook, path);
      }
      case Control::Kind::Gauge: {
        auto& g = static_cast<Gauge&>(c);
        return ReadInt(j, "max", g.Max, path, 0) &&
               ReadInt(j, "value", g.Value, path, std::numeric_limits<int>::min()) &&
               ReadLook(j, "empty", g.Empty, path) && ReadLook(j, "full", g.Full, path) &&
               ReadColor(j, "bar_color", g.BarColor, path);
      }
      case Control::Kind::ListBox: {
        auto& l = static_cast<ListBox&>(c);
        if (auto items = j.find("items"); items != j.end()) {
          if (!items->is_array()) return Bad(path, "items must be an array of strings");
          for (const Json& item : *items) {
            if (!item.is_string()) return Bad(path, "items must be an array of strings");
            l.Items.push_back(item.get<std::string>());
          }
        }
        // A height of 0 is refused here, unlike the control's own width and height, which may be
        // 0.
        return ReadInt(j, "item_height", l.ItemHeight, path, 1) && ReadColor(j, "select_color", l.SelectColor, path);
      }
      case Control::Kind::Edit: {
        auto& e = static_cast<Edit&>(c);
        return ReadString(j, "text", e.Text, path) && ReadInt(j, "max_length", e.MaxLength, path, 0) &&
               ReadBool(j, "key_capture", e.KeyCapture, path);
      }
      default:
        return true;
    }
  }

  GuiRoot& root_;
  // Meaningful only after a failed Build.
  std::string error_;
  std::unordered_set<std::string> names_;  // lower case, this text only
};

}  // namespace

// Works in two phases: build every form off to the side, then hand them all to the root. The error
// pointer may be null and is written only on failure.
bool GuiRoot::LoadLayout(std::string_view text, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  Json doc;
  try {
    // The parser throws on malformed text, and also when anything but white space follows the
    // first value.
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!doc.is_object()) return fail("not a layout: expected an object with a \"forms\" array");
  auto forms = doc.find("forms");
  if (forms == doc.end() || !forms->is_array()) return fail("no \"forms\" array");

  LayoutBuilder builder(*this);
  std::vector<std::unique_ptr<Control>> built;
  built.reserve(forms->size());
  for (std::size_t i = 0; i < forms->size(); ++i) {
    // The empty parent makes each form's path start at its own name. An empty array skips the
    // loop, and the load succeeds without adding anything.
    auto control = builder.Build((*forms)[i], "", "forms[" + std::to_string(i) + "]", 1);
    if (!control) return fail(builder.Error());
    built.push_back(std::move(control));
  }
  // Reached only when every form was built; the returns above free the finished forms instead.
  for (auto& control : built) AddChild(std::move(control));
  return true;
}

// The all-or-nothing rule holds for each record, not for the archive: when a later record fails,
// the forms of earlier ones stay in the root. Records load in index order, and a name used in two
// of them makes the second fail. An archive without JSON records succeeds.
bool GuiRoot::LoadFromArchive(const Archive& archive, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (!archive.IsOpen()) return fail("GUI archive is not open");
  for (int i = 0; i < archive.RecordCount(); ++i) {
    std::string name = archive.RecordName(i);
    if (!EndsWithJson(name)) continue;
    auto bytes = archive.ReadRecord(i);
    if (!bytes) return fail(archive.Path() + ": " + name + ": cannot read: " + archive.Error());
    std::string message;
    // The view only borrows the record's bytes, which must live until LoadLayout returns. It
    // carries its length, so no terminating zero is needed.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!LoadLayout(text, &message)) return fail(archive.Path() + ": " + name + ": " + message);
  }
  return true;
}

}  // namespace plat::gui

// The on-screen keyboard: a panel of keys at the foot of the screen that
// types into an edit, for players with a pad or only a mouse.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/keys.h"
#include "platform/gui/gui.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"

namespace plat::gui {
namespace {

// Ten columns of 50 x 42 keys; the panel stands at the foot of the screen.
constexpr int kKeyW = 50, kKeyH = 42, kGap = 6, kColumns = 10;
constexpr int kPanelW = 600, kPanelH = 330, kPanelX = (800 - kPanelW) / 2, kPanelY = 600 - kPanelH - 8;
constexpr int kBand = 58;  // the title band: the text typed so far
constexpr int kKeysX = kPanelX + (kPanelW - (kColumns * kKeyW + (kColumns - 1) * kGap)) / 2;
constexpr int kKeysY = kPanelY + kBand + 12;

constexpr const char* kRows[] = {"1234567890", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ-'.&"};

FRect ToF(const Rect& r) { return FRect{float(r.x), float(r.y), float(r.w), float(r.h)}; }

Rect Span(int row, int firstColumn, int columns) {
  return Rect{kKeysX + firstColumn * (kKeyW + kGap), kKeysY + row * (kKeyH + kGap),
              columns * kKeyW + (columns - 1) * kGap, kKeyH};
}

bool Inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

int CentreX(const Rect& r) { return r.x + r.w / 2; }

}  // namespace

OnScreenKeyboard::OnScreenKeyboard() : Control(Kind::Panel, "onscreen_keyboard") {
  Visible = false;
  Width = 800;
  Height = 600;
  for (int row = 0; row < int(std::size(kRows)); ++row)
    for (int col = 0; kRows[row][col]; ++col)
      keys_.push_back(Key{KeyKind::Character, kRows[row][col], Span(row, col, 1), row});
  const int last = int(std::size(kRows));
  keys_.push_back(Key{KeyKind::Space, ' ', Span(last, 0, 4), last});
  keys_.push_back(Key{KeyKind::Delete, 0, Span(last, 4, 3), last});
  keys_.push_back(Key{KeyKind::Done, 0, Span(last, 7, 3), last});
}

Rect OnScreenKeyboard::PanelRect() const { return Rect{kPanelX, kPanelY, kPanelW, kPanelH}; }

void OnScreenKeyboard::Open(Edit* target) {
  if (!target) return;
  target_ = target;
  Left = Top = 0;
  Visible = true;
  BringToFront();
  selected_ = kColumns;  // "A": names start with a letter
  armedKey_ = 0;
  pressedKey_ = -1;
  blink_ = 0;
}

void OnScreenKeyboard::Close() {
  Edit* target = target_;
  target_ = nullptr;
  Visible = false;
  armedKey_ = 0;
  pressedKey_ = -1;
  // The keyboard's place goes back to the edit it typed into.
  if (GuiRoot* root = Root(); root && target && target->Showing()) root->SetFocus(target);
}

char OnScreenKeyboard::Typed(char ch) const {
  if (ch < 'A' || ch > 'Z') return ch;
  const std::string& text = target_ ? target_->Text : std::string();
  const bool wordStart = text.empty() || text.back() == ' ' || text.back() == '-';
  return wordStart ? ch : char(ch - 'A' + 'a');
}

void OnScreenKeyboard::Press(int index) {
  if (!target_ || index < 0 || index >= int(keys_.size())) return;
  const Key& key = keys_[std::size_t(index)];
  InputEvent e;
  switch (key.kind) {
    case KeyKind::Character:
    case KeyKind::Space:
      e.type = InputEvent::Type::Char;
      e.ch = Typed(key.ch);
      target_->CharTyped(e);
      break;
    case KeyKind::Delete:
      e.type = InputEvent::Type::KeyDown;
      e.key = vk::Back;
      target_->KeyDown(e);
      break;
    case KeyKind::Done: {
      Close();
      if (auto done = OnDone) done(*this);
      return;
    }
  }
  blink_ = 0;
}

int OnScreenKeyboard::KeyAt(int x, int y) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (Inside(keys_[i].rect, x, y)) return int(i);
  return -1;
}

void OnScreenKeyboard::Move(int dx, int dy) {
  const Key& from = keys_[std::size_t(selected_)];
  const int rows = keys_.back().row + 1;
  if (dx != 0) {
    // Along the row, round at its ends.
    std::vector<int> row;
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i].row == from.row) row.push_back(int(i));
    const auto at = std::find(row.begin(), row.end(), selected_) - row.begin();
    const long n = long(row.size());
    selected_ = row[std::size_t(((at + dx) % n + n) % n)];
    return;
  }
  // To the key of the next row under the same place (round at the top and foot).
  const int targetRow = ((from.row + dy) % rows + rows) % rows;
  int best = selected_, bestDistance = 1 << 30;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].row != targetRow) continue;
    const int d = std::abs(CentreX(keys_[i].rect) - CentreX(from.rect));
    if (d < bestDistance) best = int(i), bestDistance = d;
  }
  selected_ = best;
}

bool OnScreenKeyboard::KeyDown(const InputEvent& e) {
  if (!IsOpen()) return false;
  switch (e.key) {
    case vk::Left:
      Move(-1, 0);
      break;
    case vk::Right:
      Move(1, 0);
      break;
    case vk::Up:
      Move(0, -1);
      break;
    case vk::Down:
      Move(0, 1);
      break;
    case vk::Return:
    case vk::Escape:
      if (!e.repeat) armedKey_ = e.key;
      break;
    case vk::Back: {
      // The keyboard's own Backspace deletes as the Delete key does.
      Edit* target = target_;
      target->KeyDown(e);
      break;
    }
    default:
      break;
  }
  return true;  // it has the whole keyboard while open
}

bool OnScreenKeyboard::KeyUp(const InputEvent& e) {
  if (!IsOpen()) return false;
  if (e.key == 0 || e.key != armedKey_) return true;
  armedKey_ = 0;
  if (e.key == vk::Return) Press(selected_);
  else Close();
  return true;
}

bool OnScreenKeyboard::CharTyped(const InputEvent& e) {
  // A real keyboard types straight into the edit meanwhile.
  if (!IsOpen()) return false;
  target_->CharTyped(e);
  return true;
}

bool OnScreenKeyboard::MouseDown(int x, int y, int button, const InputEvent& e) {
  if (button != 1 || !IsOpen()) return IsOpen();
  pressedKey_ = KeyAt(x, y);
  if (pressedKey_ >= 0) selected_ = pressedKey_;
  else if (!Inside(PanelRect(), x, y)) pressedKey_ = -2;  // beside the panel: closes on release
  return true;
}

bool OnScreenKeyboard::MouseUp(int x, int y, int button, const InputEvent& e) {
  if (button != 1 || !IsOpen()) return IsOpen();
  const int down = pressedKey_;
  pressedKey_ = -1;
  if (down >= 0 && KeyAt(x, y) == down) Press(down);
  else if (down == -2 && !Inside(PanelRect(), x, y)) Close();
  return true;
}

void OnScreenKeyboard::Draw(DrawContext& dc, int originX, int originY) {
  if (!IsOpen()) return;
  Canvas& canvas = dc.canvas;
  // The game dims behind the panel.
  canvas.FillRect(FRect{0, 0, 800, 600}, 0x90000810);
  const Rect panel = PanelRect();
  if (const Image* back = dc.images.Find("dialog_600x330"))
    canvas.DrawStretch(back, 0, ToF(panel), kWhite, kBlendAlpha);
  else canvas.FillRect(ToF(panel), 0xF0102838);

  Font* text = dc.fonts.Find("text24");
  Font* small = dc.fonts.Find("text18");
  if (text && !text->Valid()) text = nullptr;
  if (small && !small->Valid()) small = nullptr;
  // The text so far, with a caret, in the title band.
  if (text) {
    std::string shown = target_->Text;
    const int room = panel.w - 48 - 150;
    // Too long for the band: its end, where the typing is, whole characters only.
    while (!shown.empty() && text->TextWidth(shown) > room) {
      std::size_t n = 1;
      while (n < shown.size() && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) ++n;
      shown.erase(0, n);
    }
    const int h = text->TextHeight("Xg");
    const int ty = panel.y + (kBand - h) / 2 + 2;
    text->TextOut(canvas, float(panel.x + 24), float(ty), shown, 0xFFFFFFFF, 0xFFA8ECFF);
    if (std::fmod(blink_, 1.0f) < 0.5f) {
      const float cx = float(panel.x + 24 + text->TextWidth(shown) + 2);
      canvas.Line(cx, float(ty + 3), cx, float(ty + h - 3), 0xFFFFFFFF);
    }
  }
  if (small) {
    const std::string hint = "A: press   B: close";
    small->TextOut(canvas, float(panel.x + panel.w - 24 - small->TextWidth(hint)),
                   float(panel.y + (kBand - small->TextHeight(hint)) / 2 + 2), hint, 0xFFBFEFFF, 0xFF8FD8F0);
  }

  GuiRoot* root = Root();
  const int hover = root && root->HoverControl() == this ? KeyAt(root->MouseX(), root->MouseY()) : -1;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Key& key = keys_[i];
    const bool chosen = int(i) == selected_;
    const bool down = int(i) == pressedKey_ && hover == int(i);
    // Idle, lit (chosen or under the mouse), pressed: the menu buttons' looks.
    const int pattern = down ? 2 : (chosen || hover == int(i)) ? 1 : 0;
    const char* sheet = key.rect.w == kKeyW ? "osk_key" : key.kind == KeyKind::Space ? "osk_space" : "osk_wide";
    if (const Image* image = dc.images.Find(sheet)) {
      canvas.DrawStretch(image, pattern, ToF(key.rect), kWhite, kBlendAlpha);
    } else {
      canvas.FillRect(ToF(key.rect), pattern ? 0xFF35C8F0 : 0xFF1478C8);
      canvas.FrameRect(ToF(key.rect), 0xFF08243A);
    }
    // The chosen key wears the focus ring the menus use.
    if (chosen) DrawFocusRing(dc, key.rect.x, key.rect.y, key.rect.w, key.rect.h);
    std::string label;
    switch (key.kind) {
      case KeyKind::Character:
        label = std::string(1, Typed(key.ch));
        break;
      case KeyKind::Space:
        label = "Space";
        break;
      case KeyKind::Delete:
        label = "Delete";
        break;
      case KeyKind::Done:
        label = "Done";
        break;
    }
    Font* font = key.kind == KeyKind::Character ? text : small;
    if (!font) continue;
    const int tx = key.rect.x + (key.rect.w - font->TextWidth(label)) / 2;
    const int ty = key.rect.y + (key.rect.h - font->TextHeight(label)) / 2;
    font->TextOut(canvas, float(tx), float(ty), label, 0xFFFFFFFF, 0xFFA8ECFF);
  }
}

}  // namespace plat::gui

// The controls: tree bookkeeping, drawing and the input each kind reacts to.
// Mouse points handed to the controls are on the 800 x 600 surface; a control
// turns them into its own coordinates with ScreenRect().
#include <algorithm>
#include <cmath>

#include "platform/core/keys.h"
#include "platform/core/text.h"
#include "platform/gui/gui.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"

namespace plat::gui {
namespace {

Argb HalfAlpha(Argb c) { return (c & 0x00FFFFFF) | (Argb(AlphaOf(c) / 2) << 24); }

FRect ToF(int x, int y, int w, int h) { return FRect{float(x), float(y), float(w), float(h)}; }

// Restricts drawing to a rectangle (inside any clip already set) and puts the
// old clip back afterwards.
class ClipScope {
 public:
  ClipScope(Canvas& canvas, Rect wanted) : canvas_(canvas) {
    Rect rect = wanted;
    if (canvas.GetClip(&old_)) {
      had_ = true;
      const int x0 = std::max(old_.x, rect.x), y0 = std::max(old_.y, rect.y);
      const int x1 = std::min(old_.x + old_.w, rect.x + rect.w), y1 = std::min(old_.y + old_.h, rect.y + rect.h);
      const bool meet = old_.w > 0 && old_.h > 0 && rect.w > 0 && rect.h > 0 && x1 > x0 && y1 > y0;
      rect = meet ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{rect.x, rect.y, 0, 0};
    }
    empty_ = rect.w <= 0 || rect.h <= 0;
    if (!empty_) canvas_.SetClip(rect);
  }
  ~ClipScope() {
    if (empty_) return;
    if (had_) canvas_.SetClip(old_);
    else canvas_.ResetClip();
  }
  bool Empty() const { return empty_; }

 private:
  Canvas& canvas_;
  Rect old_{};
  bool had_ = false;
  bool empty_ = false;
};

Font* FontFor(const Control& c, FontSet& fonts) {
  std::string_view name = c.FontName;
  if (name.empty()) {
    GuiRoot* root = c.Root();
    if (!root) return nullptr;
    name = root->DefaultFont;
  }
  Font* font = fonts.Find(name);
  return font && font->Valid() ? font : nullptr;
}

int AlignedX(std::string_view align, int x, int w, int textWidth) {
  if (EqualsNoCase(align, "left")) return x;
  if (EqualsNoCase(align, "right")) return x + w - textWidth;
  return x + (w - textWidth) / 2;
}

// Rows a list box shows: whole rows only, at least one.
int VisibleRows(const ListBox& list) {
  int h = std::max(1, list.ItemHeight);
  return std::max(1, list.Height / h);
}

void KeepSelectionVisible(ListBox& list) {
  int count = int(list.Items.size());
  int rows = VisibleRows(list);
  if (list.ItemIndex >= 0 && list.ItemIndex < count) {
    if (list.ItemIndex < list.TopIndex) list.TopIndex = list.ItemIndex;
    if (list.ItemIndex >= list.TopIndex + rows) list.TopIndex = list.ItemIndex - rows + 1;
  }
  list.TopIndex = std::clamp(list.TopIndex, 0, std::max(0, count - rows));
}

void SelectRow(ListBox& list, int index) {
  if (index == list.ItemIndex) return;
  list.ItemIndex = index;
  KeepSelectionVisible(list);
  if (auto change = list.OnChange) change(list);
}

// Drops the last character of a UTF-8 text (names loaded from the
// configuration may hold more than ASCII).
void PopCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

int CharacterCount(std::string_view text) {
  int n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The length of the longest start of text that is whole UTF-8 characters and
// no longer than limit.
std::size_t CharacterStart(std::string_view text, std::size_t limit) {
  limit = std::min(limit, text.size());
  while (limit > 0 && limit < text.size() && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return limit;
}

}  // namespace

FittedText FitText(Font& font, std::string_view text, int width, int minSize) {
  FittedText out{&font, std::string(text)};
  const int measured = font.TextWidth(text);
  if (measured <= width || text.empty()) return out;
  minSize = std::clamp(minSize, 1, std::max(1, font.Size()));
  // Start near the size that should fit, then walk down: glyph widths round.
  int size = std::clamp(font.Size() * std::max(width, 0) / std::max(measured, 1) + 1, minSize,
                        std::max(minSize, font.Size() - 1));
  for (; size >= minSize; --size) {
    Font* sized = font.Resized(size);
    if (!sized) continue;
    out.font = sized;
    if (sized->TextWidth(text) <= width) return out;
  }
  // Still too wide at the smallest size: keep the longest start that fits
  // with the ellipsis after it.
  Font& small = *out.font;
  const std::string ellipsis(small.Ellipsis());
  auto cut = [&](std::size_t n) {
    std::string shown(text.substr(0, CharacterStart(text, n)));
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown + ellipsis;
  };
  std::size_t lo = 0, hi = text.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (small.TextWidth(cut(mid)) <= width) lo = mid;
    else hi = mid - 1;
  }
  out.text = cut(lo);
  if (small.TextWidth(out.text) > width) out.text.clear();
  return out;
}

std::string FitPart(Font& font, std::string_view before, std::string_view part, std::string_view after, int width,
                    int minSize) {
  const std::string whole = std::string(before) + std::string(part) + std::string(after);
  const FittedText fitted = FitText(font, whole, width, minSize);
  if (fitted.text == whole || !fitted.font) return whole;
  // Even the smallest size cuts it: cut the part alone, at that size.
  Font& small = *fitted.font;
  const std::string ellipsis(small.Ellipsis());
  auto with = [&](std::size_t n) {
    std::string shown(part.substr(0, CharacterStart(part, n)));
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return std::string(before) + shown + ellipsis + std::string(after);
  };
  std::size_t lo = 0, hi = part.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (small.TextWidth(with(mid)) <= width) lo = mid;
    else hi = mid - 1;
  }
  return with(lo);
}

// ---- Control

Control::Control(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

Control::~Control() {
  // The root must not keep focus, hover or press on anything of this subtree.
  if (GuiRoot* root = Root()) root->Forget(this);
}

Control* Control::AddChild(std::unique_ptr<Control> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

std::unique_ptr<Control> Control::RemoveChild(Control* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  if (GuiRoot* root = Root()) root->Forget(child);
  std::unique_ptr<Control> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

Control* Control::Find(std::string_view name) {
  if (EqualsNoCase(name_, name)) return this;
  for (auto& child : children_)
    if (Control* found = child->Find(name)) return found;
  return nullptr;
}

void Control::BringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void Control::SendToBack() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->Visible) return false;
    if (c != this && c->ChildrenHidden) return false;
  }
  return true;
}

bool Control::EnabledAll() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->Enabled) return false;
  return true;
}

Rect Control::ScreenRect() const {
  Rect r{0, 0, Width, Height};
  for (const Control* c = this; c; c = c->parent_) {
    r.x += c->Left;
    r.y += c->Top;
  }
  return r;
}

GuiRoot* Control::Root() const {
  const Control* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<GuiRoot*>(const_cast<Control*>(top));
}

bool Control::Hovered() const {
  GuiRoot* root = Root();
  return root && root->HoverControl() == this && Showing();
}

bool Control::Pressed() const {
  GuiRoot* root = Root();
  return root && root->PressedControl() == this;
}

bool Control::Focused() const {
  GuiRoot* root = Root();
  return root && root->FocusedControl() == this;
}

void Control::DrawFocusRing(DrawContext& dc, int x, int y, int w, int h) {
  // A gold ring with cut corners round the control, on a dark edge, so it
  // stands out on the cyan buttons and the dark forms alike.
  constexpr Argb kEdge = 0xB0000814, kGold = 0xFFFFC84A, kLight = 0xFFFFF0A8;
  auto ring = [&](int grow, Argb color) {
    const float x0 = float(x - grow), y0 = float(y - grow), x1 = float(x + w - 1 + grow), y1 = float(y + h - 1 + grow);
    const float c = float(std::clamp(std::min(w, h) / 5, 3, 10) + grow / 2);
    Canvas& cv = dc.canvas;
    cv.Line(x0 + c, y0, x1 - c, y0, color);
    cv.Line(x1 - c, y0, x1, y0 + c, color);
    cv.Line(x1, y0 + c, x1, y1 - c, color);
    cv.Line(x1, y1 - c, x1 - c, y1, color);
    cv.Line(x1 - c, y1, x0 + c, y1, color);
    cv.Line(x0 + c, y1, x0, y1 - c, color);
    cv.Line(x0, y1 - c, x0, y0 + c, color);
    cv.Line(x0, y0 + c, x0 + c, y0, color);
  };
  ring(6, kEdge);
  ring(5, kGold);
  ring(4, kGold);
  ring(3, kLight);
  ring(2, kEdge);
}

void Control::DrawLook(DrawContext& dc, const Look& look, int x, int y, int w, int h, Argb color) {
  if (look.image.empty()) return;
  const Image* image = dc.images.Find(look.image);
  if (!image) return;
  dc.canvas.DrawStretch(image, look.pattern, ToF(x, y, w, h), color, kBlendAlpha);
}

void Control::DrawCaption(DrawContext& dc, int x, int y, int w, int h, const std::string& text, bool enabled) {
  if (text.empty()) return;
  Font* font = FontFor(*this, dc.fonts);
  if (!font) return;
  FittedText fitted{font, {}};
  if (FitMinSize > 0) {
    fitted = FitText(*font, text, w, FitMinSize);
    if (!fitted.font || fitted.text.empty()) return;
  }
  const std::string& shown = FitMinSize > 0 ? fitted.text : text;
  font = fitted.font;
  int tx = AlignedX(Align, x, w, font->TextWidth(shown));
  int ty = y + (h - font->TextHeight(shown)) / 2;
  Argb top = enabled ? FontColor : HalfAlpha(FontColor);
  Argb bottom = enabled ? FontColor2 : HalfAlpha(FontColor2);
  font->TextOut(dc.canvas, float(tx), float(ty), shown, top, bottom);
}

void Control::DrawBackground(DrawContext& dc, int x, int y) {
  if (!Background.image.empty()) DrawLook(dc, Background, x, y, Width, Height);
  else if (Color != 0) dc.canvas.FillRect(ToF(x, y, Width, Height), Color);
}

void Control::DrawChildren(DrawContext& dc, int x, int y) {
  if (ChildrenHidden) return;
  for (auto& child : children_)
    if (child->Visible) child->Draw(dc, x, y);
}

void Control::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  // A form's caption is its title, in a band along the top edge.
  constexpr int kTitleBand = 40;
  if (kind_ == Kind::Form) DrawCaption(dc, x + 12, y, Width - 24, std::min(kTitleBand, Height), Caption, EnabledAll());
  else DrawCaption(dc, x, y, Width, Height, Caption, EnabledAll());
  DrawChildren(dc, x, y);
}

// ---- Label

void Label::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  DrawCaption(dc, x, y, Width, Height, Caption, EnabledAll());
  DrawChildren(dc, x, y);
}

// ---- Button

void Button::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  const Look* look = &Idle;
  bool enabled = EnabledAll();
  const bool focused = enabled && Focused();
  if (!enabled) {
    look = &Disabled;
  } else if (Hovered() && Pressed()) {
    look = &Down;
  } else if ((Hovered() || focused) && !Root()->PressedControl()) {
    look = &Hover;  // no hover while another control is held
  }
  if (look->image.empty()) look = &Idle;
  DrawLook(dc, *look, x, y, Width, Height);
  DrawCaption(dc, x, y, Width, Height, Caption, enabled);
  // The lit look alone is too faint a sign of the keyboard's place.
  if (focused) DrawFocusRing(dc, x, y, Width, Height);
  DrawChildren(dc, x, y);
}

bool Button::Activate() {
  if (!EnabledAll()) return false;
  auto click = OnClick;
  if (!click) return false;
  click(*this);
  return true;
}

bool Button::MouseDown(int x, int y, int button, const InputEvent& e) { return button == 1; }

bool Button::MouseUp(int x, int y, int button, const InputEvent& e) {
  // The root delivers the release to the control that took the press; it is a
  // click only when the pointer is still over this button.
  if (button != 1 || !Hovered() || !EnabledAll()) return false;
  if (auto click = OnClick) click(*this);
  return true;
}

// ---- CheckBox

void CheckBox::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  bool enabled = EnabledAll();
  int box = std::min(Width, Height);
  const Look& look = Checked ? CheckedLook : UncheckedLook;
  if (!look.image.empty()) {
    DrawLook(dc, look, x, y, box, box);
  } else {
    // No art: a plain box so the state can still be seen.
    Argb ink = enabled ? FontColor : HalfAlpha(FontColor);
    dc.canvas.FrameRect(ToF(x + 2, y + 2, box - 4, box - 4), ink);
    if (Checked) dc.canvas.FillRect(ToF(x + 6, y + 6, box - 12, box - 12), ink);
  }
  if (enabled && Focused()) DrawFocusRing(dc, x, y, box, box);
  constexpr int kGap = 6;
  DrawCaption(dc, x + box + kGap, y, Width - box - kGap, Height, Caption, enabled);
  DrawChildren(dc, x, y);
}

bool CheckBox::MouseDown(int x, int y, int button, const InputEvent& e) { return button == 1; }

bool CheckBox::MouseUp(int x, int y, int button, const InputEvent& e) {
  if (button != 1 || !Hovered()) return false;
  return Activate();
}

bool CheckBox::Activate() {
  if (!EnabledAll()) return false;
  Checked = !Checked;
  auto change = OnChange;
  auto click = OnClick;
  if (change) change(*this);
  if (click) click(*this);
  return true;
}

// ---- Gauge

void Gauge::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  DrawLook(dc, Empty, x, y, Width, Height);
  double fraction = Max > 0 ? double(std::clamp(Value, 0, Max)) / Max : 0.0;
  int filled = int(std::lround(fraction * Width));
  const Image* full = Full.image.empty() ? nullptr : dc.images.Find(Full.image);
  if (full) {
    const Rect cell = full->PatternRect(Full.pattern);
    if (cell.w == Width && cell.h == Height) {
      if (filled > 0)
        dc.canvas.DrawPart(full, Full.pattern, Rect{0, 0, filled, cell.h}, float(x), float(y), kWhite, kBlendAlpha);
    } else if (filled > 0) {
      // The picture is scaled to the gauge: cut it with a clip instead.
      ClipScope clip(dc.canvas, Rect{x, y, filled, Height});
      if (!clip.Empty()) dc.canvas.DrawStretch(full, Full.pattern, ToF(x, y, Width, Height), kWhite, kBlendAlpha);
    }
  } else if (Full.image.empty() && filled > 0 && BarColor != 0) {
    dc.canvas.FillRect(ToF(x, y, filled, Height), BarColor);
  }
  DrawCaption(dc, x, y, Width, Height, Caption, EnabledAll());
  DrawChildren(dc, x, y);
}

// ---- ListBox

void ListBox::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  KeepSelectionVisible(*this);
  bool enabled = EnabledAll();
  int rowHeight = std::max(1, ItemHeight);
  int rows = VisibleRows(*this);
  constexpr int kPad = 8;
  for (int row = 0; row < rows; ++row) {
    int index = TopIndex + row;
    if (index >= int(Items.size())) break;
    int rowY = y + row * rowHeight;
    if (index == ItemIndex) dc.canvas.FillRect(ToF(x, rowY, Width, rowHeight), SelectColor);
    DrawCaption(dc, x + kPad, rowY, Width - 2 * kPad, rowHeight, Items[index], enabled);
  }
  if (enabled && Focused()) DrawFocusRing(dc, x, y, Width, Height);
  DrawChildren(dc, x, y);
}

bool ListBox::MouseDown(int x, int y, int button, const InputEvent& e) {
  if (button != 1) return false;
  const Rect r = ScreenRect();
  if (y < r.y) return false;
  int row = (y - r.y) / std::max(1, ItemHeight);
  int index = TopIndex + row;
  if (row < VisibleRows(*this) && index >= 0 && index < int(Items.size())) SelectRow(*this, index);
  return true;
}

bool ListBox::KeyDown(const InputEvent& e) {
  if (e.key != vk::Up && e.key != vk::Down) return false;
  if (Items.empty()) return true;
  int last = int(Items.size()) - 1;
  int index = ItemIndex < 0 ? 0 : std::clamp(ItemIndex + (e.key == vk::Up ? -1 : 1), 0, last);
  SelectRow(*this, index);
  return true;
}

// ---- Edit

void Edit::Draw(DrawContext& dc, int originX, int originY) {
  if (!Visible) return;
  if (auto before = OnBeforeDraw) before(*this);
  int x = originX + Left, y = originY + Top;
  DrawBackground(dc, x, y);
  bool enabled = EnabledAll();
  bool focused = Focused();
  // A key edit has no caret: it shows its key, or asks for one while waiting.
  const bool prompt = KeyCapture && waiting_ && Text.empty();
  const bool caret = focused && !KeyCapture;
  Font* font = FontFor(*this, dc.fonts);
  constexpr int kPad = 8, kCaretRoom = 3;
  int room = Width - 2 * kPad - (caret ? kCaretRoom : 0);
  int textWidth = 0, textHeight = 0;
  std::string_view shown = prompt ? std::string_view(kKeyPrompt) : std::string_view(Text);
  // A fitted edit shrinks its font for a long text; past the smallest size it
  // still shows the end, where the caret is, rather than an ellipsis.
  if (font && FitMinSize > 0) font = FitText(*font, Text, room, FitMinSize).font;
  if (font) {
    // A text wider than the box shows its end, where the caret is.
    if (font->TextWidth(shown) > room) {
      std::size_t lo = 0, hi = shown.size();
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (font->TextWidth(shown.substr(mid)) <= room) hi = mid;
        else lo = mid + 1;
      }
      while (lo < shown.size() && (static_cast<unsigned char>(shown[lo]) & 0xC0) == 0x80) ++lo;
      shown = shown.substr(lo);
    }
    textWidth = font->TextWidth(shown);
    textHeight = font->TextHeight(shown);
    int tx = AlignedX(Align, x + kPad, room, textWidth);
    int ty = y + (Height - textHeight) / 2;
    if (!shown.empty()) {
      Argb top = enabled ? FontColor : HalfAlpha(FontColor);
      Argb bottom = enabled ? FontColor2 : HalfAlpha(FontColor2);
      // The prompt pulses with the caret's beat, so the waiting is seen.
      if (prompt && std::fmod(blink_, 1.0f) >= 0.5f) top = bottom = HalfAlpha(FontColor2);
      font->TextOut(dc.canvas, float(tx), float(ty), shown, top, bottom);
    } else if (!Placeholder.empty() && font->TextWidth(Placeholder) <= room) {
      // Faded, from where typing starts; the caret stays in front of it.
      textHeight = font->TextHeight(Placeholder);
      ty = y + (Height - textHeight) / 2;
      font->TextOut(dc.canvas, float(tx), float(ty), Placeholder, HalfAlpha(FontColor), HalfAlpha(FontColor2));
    }
    // The caret blinks twice a second, shown first.
    if (caret && std::fmod(blink_, 1.0f) < 0.5f) {
      float cx = float(tx + textWidth + 1);
      dc.canvas.Line(cx, float(ty + 2), cx, float(ty + textHeight - 2), FontColor);
    }
  }
  if (focused && enabled) DrawFocusRing(dc, x, y, Width, Height);
  if (!refused_.empty() && font) {
    // Under the edit, in the ranks' gold: what was typed and not taken.
    Font* small = font->Resized(std::max(10, font->Size() - 4));
    if (!small) small = font;
    const std::string note = "\"" + refused_ + "\" can't be saved";
    small->TextOut(dc.canvas, float(x + kPad), float(y + Height + 7), note, 0xFFFFF0A8, 0xFFFFC04A);
  }
  DrawChildren(dc, x, y);
}

void Edit::StartCapture() {
  blink_ = 0;
  waiting_ = true;
  if (auto start = OnCaptureStart) start(*this);
}

void Edit::CancelCapture() {
  if (!waiting_) return;
  waiting_ = false;
  if (auto end = OnCaptureEnd) end(*this);
}

bool Edit::MouseDown(int x, int y, int button, const InputEvent& e) {
  if (button != 1) return false;
  blink_ = 0;
  if (KeyCapture) StartCapture();
  return true;
}

bool Edit::Activate() {
  if (!KeyCapture || waiting_ || !EnabledAll()) return false;
  StartCapture();
  return true;
}

bool Edit::KeyDown(const InputEvent& e) {
  if (KeyCapture) {
    // Not waiting: the keys walk the focus instead.
    if (!waiting_) return false;
    auto capture = OnCaptureKey;
    const bool took = capture && capture(*this, e.key, 0);
    if (took) waiting_ = false;
    return took;
  }
  if (e.key != vk::Back) return false;
  blink_ = 0;
  if (Text.empty()) return true;
  PopCharacter(Text);
  if (auto change = OnChange) change(*this);
  return true;
}

bool Edit::CharTyped(const InputEvent& e) {
  if (KeyCapture) {
    if (!waiting_) return false;
    auto capture = OnCaptureKey;
    const bool took = capture && capture(*this, 0, e.ch);
    if (took) waiting_ = false;
    return took;
  }
  const bool ascii = e.ch >= 32 && e.ch <= 126;
  const bool beyond = e.ch == 0 && !e.text.empty() && static_cast<unsigned char>(e.text[0]) >= 0x80;
  if (!ascii && !beyond) return false;
  blink_ = 0;
  if (beyond && !(AcceptCharacter && AcceptCharacter(e.text))) {
    // Never dropped without a word: the note under the edit names it.
    refused_ = e.text;
    refusedTime_ = kRefusedSeconds;
    return true;
  }
  if (MaxLength > 0 && CharacterCount(Text) >= MaxLength) return true;
  if (ascii) Text.push_back(e.ch);
  else Text += e.text;
  if (auto change = OnChange) change(*this);
  return true;
}

void Edit::Update(float dt) {
  blink_ += dt;
  if (refusedTime_ > 0 && (refusedTime_ -= dt) <= 0) refused_.clear();
}

void Edit::FocusChanged(bool focused) {
  blink_ = 0;
  if (!focused && waiting_) {
    waiting_ = false;
    if (auto end = OnCaptureEnd) end(*this);
  }
}

}  // namespace plat::gui

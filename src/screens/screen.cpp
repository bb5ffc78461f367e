/*
 * Gives the game's screens their shared behaviour: sliding and growing controls, button clicks,
 * keyboard focus, changes of state and three ways to draw a frame. Screens reach the GUI, sprites,
 * level and settings through the host. Key events pass through WalkFocus, which arms a button on
 * key down and presses it on release. The Draw methods both advance and paint their parts, so each
 * call moves the animations on by one frame time.
 */
#include "screens/screen.h"

#include <algorithm>
#include <vector>

#include "game/bubble.h"
#include "game/level_controller.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "screens/key_tables.h"
#include "screens/menu_sprites.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"
#include "sprites/sprite.h"

// ---- ScreenItem

ScreenItem ScreenItem::SlidingFromRight(plat::gui::Control* c) {
  ScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  // Home plus DX is 820 for every control: one resting at 600 gets 220. All of them therefore
  // start from the same left edge, whatever their place.
  it.DX = 820 - it.HomeX;
  it.DY = 0;
  it.WobbleX = 2;
  it.WobbleY = 0;
  it.Mode = ScreenItem::Slide;
  it.Wobble = 1;
  return it;
}

ScreenItem ScreenItem::SlidingFromTop(plat::gui::Control* c) {
  ScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  it.DX = 0;
  // Puts the bottom edge 20 above the top of the picture. With Top 100 and Height 50, DY is -170:
  // the control starts at -70 and ends at -20.
  it.DY = -(it.HomeY + c->Height + 20);
  it.WobbleX = 0;
  it.WobbleY = 2;
  it.Mode = ScreenItem::Slide;
  it.Wobble = 1;
  return it;
}

ScreenItem ScreenItem::Growing(plat::gui::Control* c) {
  ScreenItem it;
  it.Control = c;
  it.HomeX = c->Left;
  it.HomeY = c->Top;
  it.DX = c->Width;
  it.DY = c->Height;
  it.WobbleX = 1;
  it.WobbleY = 1;
  it.Mode = ScreenItem::Grow;
  it.Wobble = 1;
  return it;
}

namespace screens {

// ---- the host's cursor

void ScreenHost::SetCursorVisible(bool on) {
  if (MenuCursor* cursor = Cursor()) cursor->SetVisible(on);
}

bool ScreenHost::CursorVisible() {
  MenuCursor* cursor = Cursor();
  return cursor && cursor->Visible();
}

// ---- Screen

bool Screen::Released(int key) const { return host_.Keys().Released(key); }

// A key does nothing when its button has no handler or is not enabled, so callers need not check
// first.
void Screen::Click(const std::string& button) {
  plat::gui::Control& c = host_.C(button);
  if (c.OnClick && c.EnabledAll()) c.OnClick(c);
}

// Replaces any handler the button had. The control keeps the action, so whatever it captures must
// live as long as the handler does.
void Screen::OnClick(const std::string& name, std::function<void()> action) {
  host_.C(name).OnClick = [action = std::move(action)](plat::gui::Control&) { action(); };
}

void Screen::Go(ScreenState from, ScreenState to, bool sound) {
  if (sound) host_.PlaySound("check");
  host_.Menu().LeaveState(from);
  host_.Menu().EnterState(to);
}

// Escape is tested first: if it is released in the same frame as Enter, the answer is no.
void Screen::AnswerKeys(const std::string& yesButton, const std::string& noButton) {
  if (Released(plat::vk::Escape)) Click(noButton);
  else if (Released(plat::vk::Return) || Released(plat::vk::Space)) Click(yesButton);
}

// Disarming first keeps a key pressed on an earlier visit from pressing a button now. A focus
// already in the order stays; an empty order clears it.
void Screen::FocusFirst() {
  armedKey_ = 0;
  plat::gui::GuiRoot& gui = host_.Gui();
  const std::vector<plat::gui::Control*> order = gui.FocusOrder();
  if (std::find(order.begin(), order.end(), gui.FocusedControl()) != order.end()) return;
  gui.SetFocus(order.empty() ? nullptr : order.front());
}

bool Screen::WalkFocus(const plat::InputEvent& e) {
  using Type = plat::InputEvent::Type;
  namespace vk = plat::vk;
  plat::gui::GuiRoot& gui = host_.Gui();
  if (e.type == Type::KeyDown) {
    // Any new key down cancels the armed one: Enter down, Tab down, Enter up presses nothing. A
    // held key's own repeats disarm it too.
    armedKey_ = 0;
    // The focused control first; it has had the key whatever happens next.
    if (gui.HandleEvent(e)) return true;
    const OwnKeys own = KeysInUse();
    const bool shift = e.shift || host_.Keys().Held(vk::Shift);
    const bool alt = e.alt || host_.Keys().Held(vk::Menu);
    if (e.key == vk::Tab) gui.MoveFocus(shift);
    else if (!own.arrows && (e.key == vk::Left || e.key == vk::Up)) gui.MoveFocus(true);
    else if (!own.arrows && (e.key == vk::Right || e.key == vk::Down)) gui.MoveFocus(false);
    // A held key's repeats arm nothing: fire held into a dialog presses no button.
    else if (!e.repeat && ((e.key == vk::Return && !own.enter && !alt) || (e.key == vk::Space && !own.space)))
      armedKey_ = e.key;
    return true;
  }
  // An armedKey_ of 0 means nothing is armed, so an event with key 0 must not be allowed to match
  // it.
  if (e.type != Type::KeyUp || e.key == 0 || e.key != armedKey_) return false;
  armedKey_ = 0;
  plat::gui::Control* focused = gui.FocusedControl();
  // The order is fetched anew on each call because Activate may disable or hide controls between
  // the two checks.
  auto reachable = [&gui](plat::gui::Control* c) {
    const std::vector<plat::gui::Control*> order = gui.FocusOrder();
    return c && std::find(order.begin(), order.end(), c) != order.end();
  };
  if (!reachable(focused)) return false;
  focused->Activate();
  // A volume button at the end of its range goes grey: the focus moves on.
  if (gui.FocusedControl() == focused && !reachable(focused)) gui.MoveFocus(false);
  return true;
}

// The false is meant to be handed back from CloseRequested: the window stays open while the
// question is on view.
bool Screen::AskToLeave(ScreenState from, ScreenState question) {
  host_.Menu().LeaveState(from);
  host_.Menu().EnterState(question);
  return false;
}

// The pointer leads into Items and is good only until the next item is added, which may move the
// whole vector. Adjust the item at once and do not keep it.
ScreenItem* Screen::AddItem(const ScreenItem& item) {
  if (!item.Control) return nullptr;
  Items.push_back(item);
  return &Items.back();
}

ScreenItem* Screen::SlideFromRight(const char* name, int extraDX) {
  plat::gui::Control* c = host_.Gui().Find(name);
  if (!c) return nullptr;
  ScreenItem it = ScreenItem::SlidingFromRight(c);
  it.DX += extraDX;
  return AddItem(it);
}

ScreenItem* Screen::SlideFromTop(const char* name) {
  plat::gui::Control* c = host_.Gui().Find(name);
  return c ? AddItem(ScreenItem::SlidingFromTop(c)) : nullptr;
}

ScreenItem* Screen::Grow(const char* name) {
  plat::gui::Control* c = host_.Gui().Find(name);
  return c ? AddItem(ScreenItem::Growing(c)) : nullptr;
}

// ---- drawing

void MoveSprites(ScreenHost& host) {
  // Dead sprites go first so that none of them is moved or drawn again.
  host.Sprites().FreeDead();
  host.Sprites().Move(host.FrameTime());
}

void DrawCursor(ScreenHost& host, bool animate) {
  MenuCursor* cursor = host.Cursor();
  if (!cursor || !cursor->Visible()) return;
  // Moved and drawn once more, on top of the GUI. Where the engine's pass has
  // animated it already, it only takes the newest mouse point.
  if (animate) cursor->DoMove(host.FrameTime());
  else cursor->FollowMouse();
  cursor->Draw();
}

void MenuEnding(ScreenHost& host, int dx, int dy) {
  UpdateEffects(host.Particles(), host.FrameTime());
  DrawEffects(host.Particles(), host.Canvas(), dx, dy);
  DrawCursor(host);
}

// The offset is how far the first item is from home: HomeX 100 with Left now 300 gives dx 200, and
// 0 once it rests. Without items both stay 0.
void MenuScreen::SlideOffset(int& dx, int& dy) const {
  dx = dy = 0;
  if (!Items.empty() && Items[0].Control) {
    dx = Items[0].Control->Left - Items[0].HomeX;
    dy = Items[0].Control->Top - Items[0].HomeY;
  }
}

void MenuScreen::Draw() {
  ScreenHost& host = Host();
  int dx = 0, dy = 0;
  SlideOffset(dx, dy);
  host.Gui().UpdateAll(host.FrameTime());
  MoveSprites(host);
  plat::Canvas& canvas = host.Canvas();
  // The opaque background covers the last frame, so it has to be drawn before everything else.
  canvas.Draw(host.Images().Find("back"), 0, 0, 0, plat::kBlendOpaque);
  if (TitleUnderControls()) canvas.Draw(host.Images().Find("title"), 0, 0, 0, plat::kBlendAlpha);
  host.Sprites().Draw();
  plat::gui::DrawContext dc{canvas, host.Images(), host.Fonts()};
  host.Gui().DrawAll(dc);
  DrawOverControls(dx, dy);
  MenuEnding(host, dx, dy);
}

void SceneScreen::Draw() {
  ScreenHost& host = Host();
  SpriteEngine& sprites = host.Sprites();
  LevelController& level = host.Level();
  sprites.FreeDead();
  if (frozen_) {
    for (const auto& d : level.Decorations)
      if (Sprite* s = d.get()) s->DoMove(host.FrameTime());
    // Loops over a copy of the list, so a DoMove that adds or removes list entries cannot upset
    // the iteration.
    for (Sprite* s : std::vector<Sprite*>(sprites.Sprites()))
      if (dynamic_cast<Bubble*>(s)) s->DoMove(host.FrameTime());
  } else {
    sprites.Move(host.FrameTime());
  }
  level.UpdateAmbient(host.FrameTime());
  UpdateEffects(host.Particles(), host.FrameTime());
  // With the board cleared the picture stands in for the level. Effects and DrawOverLevel are left
  // out, though the effects above have still been moved on.
  if (host.Round().BoardCleared) {
    host.Canvas().Draw(host.Images().Find("endgame"), 0, 0, 0, plat::kBlendAlpha);
    sprites.Draw();
  } else {
    level.DrawLevel();
    DrawEffects(host.Particles(), host.Canvas(), 0, 0);
    DrawOverLevel();
  }
  host.Gui().UpdateAll(host.FrameTime());
  plat::gui::DrawContext dc{host.Canvas(), host.Images(), host.Fonts()};
  host.Gui().DrawAll(dc);
  DrawCursor(host, frozen_);
}

void SceneScreen::ReturnToGame(ScreenState overlay) {
  Host().Menu().LeaveState(overlay);
  Host().Menu().EnterStateQuiet(ScreenState::Playing);
}

// Unlike SceneScreen, this steps the level itself with UpdateLevel, and it draws neither the
// controls nor the cursor.
void LevelViewScreen::Draw() {
  ScreenHost& host = Host();
  MoveSprites(host);
  host.Level().UpdateLevel(host.FrameTime());
  UpdateEffects(host.Particles(), host.FrameTime());
  host.Level().DrawLevel();
  DrawEffects(host.Particles(), host.Canvas(), 0, 0);
  DrawOverLevel();
}

// Writing through the reference changes the current player's saved settings. Fetch it again after
// CurrentPlayer changes, as an old reference stays with the former player. The index is used
// unchecked and must be valid.
int& Screen::ReachedLevel() const {
  persist::SavedSettings& settings = host_.Settings();
  return settings.Players[settings.CurrentPlayer].Level;
}

ScreenState Screen::CurrentState() const { return host_.Menu().CurrentState; }

}  // namespace screens

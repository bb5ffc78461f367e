// Help: fifteen pages, turned with the arrow buttons or Left and Right. Each page is a picture
// (heading and scene) with a few lines under it that the game writes itself,
// naming the keys as the player has bound them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "screens/help_text.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

constexpr float kPageX = 395, kPageY = 85;
// The lines under the scene: first baseline (a line lower for three lines),
// spacing and the room they have, on the 380 x 420 page.
constexpr float kTextTop = 308, kLineGap = 27, kPageWidth = 380, kTextRoom = 364;
constexpr int kSmallestText = 14;
constexpr plat::Argb kTextColor = 0xFFEAF8FF, kMarkColor = 0xFFFFE27A, kShadow = 0xCC000510;
// The key cap picture: ends of kCapEnd pixels, a middle slice to stretch.
constexpr float kCapEnd = 10, kCapPad = 8, kCapMinWidth = 26, kCapGap = 4, kCapRise = 18;

// A line's pieces: plain words, [a key] on a cap, *marked words*.
struct Run {
  enum Kind { Plain, Key, Mark } kind;
  std::string text;
};

std::vector<Run> ParseLine(const std::string& line) {
  std::vector<Run> runs;
  std::string plain;
  auto flush = [&] {
    if (!plain.empty()) runs.push_back({Run::Plain, plain});
    plain.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const char close = c == '[' ? ']' : c == '*' ? '*' : 0;
    const std::size_t end = close ? line.find(close, i + 1) : std::string::npos;
    if (end == std::string::npos) {
      plain += c;
      continue;
    }
    flush();
    runs.push_back({c == '[' ? Run::Key : Run::Mark, line.substr(i + 1, end - i - 1)});
    i = end;
  }
  flush();
  return runs;
}

// Writes the page's lines, centred under its scene; (x, y) is the page's corner.
void DrawPageLines(plat::Canvas& canvas, plat::FontSet& fonts, const plat::Image* cap,
                   const std::vector<std::string>& lines, float x, float y) {
  plat::Font* body = fonts.Find("text18");
  plat::Font* keys = fonts.Find("text14");
  if (!body || !body->Valid()) return;
  if (keys && !keys->Valid()) keys = nullptr;
  float baseline = y + kTextTop + (lines.size() <= 3 ? kLineGap / 2 : 0);
  for (const std::string& line : lines) {
    const std::vector<Run> runs = ParseLine(line);
    plat::Font* font = body;
    auto capWidth = [&](const Run& r) {
      return std::max(kCapMinWidth, float(keys ? keys->TextWidth(r.text) : font->TextWidth(r.text)) + 2 * kCapPad);
    };
    auto width = [&](const Run& r) {
      return r.kind == Run::Key ? capWidth(r) + kCapGap : float(font->TextWidth(r.text));
    };
    auto lineWidth = [&] {
      float w = 0;
      for (const Run& r : runs) w += width(r);
      return w;
    };
    // A long key name shrinks the line rather than leave the page.
    for (int size = body->Size() - 1; lineWidth() > kTextRoom && size >= kSmallestText; --size)
      if (plat::Font* smaller = body->Resized(size)) font = smaller;
    float pen = x + (kPageWidth - lineWidth()) / 2;
    const float top = baseline - float(font->TextHeight("X")) * 0.78f;
    for (const Run& r : runs) {
      const float w = width(r);
      if (r.kind == Run::Key) {
        const float cw = capWidth(r), capTop = baseline - kCapRise;
        if (cap) {
          canvas.Draw(cap, 0, pen, capTop, plat::kBlendAlpha);
          canvas.DrawStretch(cap, 1, plat::FRect{pen + kCapEnd, capTop, cw - 2 * kCapEnd, float(cap->patternHeight)},
                             plat::kWhite, plat::kBlendAlpha);
          canvas.Draw(cap, 2, pen + cw - kCapEnd, capTop, plat::kBlendAlpha);
        }
        plat::Font* label = keys ? keys : font;
        const float capHeight = cap ? float(cap->patternHeight) : kCapRise + 6;
        const float ty = capTop + (capHeight - 3 - float(label->TextHeight(r.text))) / 2;
        label->TextOut(canvas, pen + (cw - float(label->TextWidth(r.text))) / 2, ty, r.text, plat::kWhite,
                       plat::kWhite);
      } else {
        // A soft dark edge keeps the letters clear over the page's glow.
        font->TextOut(canvas, pen + 1, top + 1.5f, r.text, kShadow, kShadow);
        const plat::Argb ink = r.kind == Run::Mark ? kMarkColor : kTextColor;
        font->TextOut(canvas, pen, top, r.text, ink, ink);
      }
      pen += w;
    }
    baseline += kLineGap;
  }
}

class HelpScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_help_back", [this] { Go(CurrentState(), ScreenState::MainMenu); });
    OnClick("b_help_previous", [this] {
      Host().PlaySound("check");
      if (page_ > 0) --page_;
    });
    OnClick("b_help_next", [this] {
      Host().PlaySound("check");
      if (page_ < kHelpPages - 1) ++page_;
    });
    SlideFromTop("scr_help");
  }
  void Enter() override {
    page_ = 0;
    Host().ShowForm("scr_help");
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_help_back");
    else if (Released(plat::vk::Left)) Click("b_help_previous");
    else if (Released(plat::vk::Right)) Click("b_help_next");
  }
  bool HandleEvent(const plat::InputEvent& e) override {
    // Left and Right turn the pages; Up, Down and Tab still walk the buttons.
    if (e.type == plat::InputEvent::Type::KeyDown && (e.key == plat::vk::Left || e.key == plat::vk::Right)) return true;
    return MenuScreen::HandleEvent(e);
  }
  void Leave() override { Host().HideForm("scr_help"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::Help, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesHelp; }

 protected:
  bool TitleUnderControls() const override { return false; }
  void DrawOverControls(int dx, int dy) override {
    // The title and the page picture lie over the help form.
    plat::Canvas& canvas = Host().Canvas();
    canvas.Draw(Host().Images().Find("title"), 0, 0, 0, plat::kBlendAlpha);
    canvas.Draw(Host().Images().Find("helpscreen" + std::to_string(page_ + 1)), 0, kPageX + float(dx),
                kPageY + float(dy), plat::kBlendAlpha);
    DrawPageLines(canvas, Host().Fonts(), Host().Images().Find("helpkey"),
                  HelpPageLines(page_, SavedBindings(Settings(), Session().SavedKeys, false), Host().PadConnected()),
                  kPageX + float(dx), kPageY + float(dy));
  }

 private:
  int page_ = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeHelpScreen(ScreenHost& host) { return std::make_unique<HelpScreen>(host); }

}  // namespace screens

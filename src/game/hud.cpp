// The level's scene and its heads-up display.
#include <algorithm>
#include <cmath>

#include "common/bonus_kinds.h"
#include "game/level_controller.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"

namespace hud {

std::string LevelCaption(int level) { return "Level " + std::to_string(level); }

float CentredLeft(float centre, int textWidth) { return centre - float(textWidth) / 2; }

int LivesShown(int lives, bool lifeGone) { return std::max(0, lives - (lifeGone ? 1 : 0)); }

int HeartCount(int lives, bool heartsShown, float health) {
  if (lives <= 0 || !heartsShown) return 0;
  // The cast drops the fraction, so health 2.9 draws two hearts and anything below 1 draws none
  // even with lives left.
  return std::max(0, int(health));
}

// A bonus with 0.4 seconds left already shows 0 although it still runs.
std::string BonusSeconds(float seconds) { return std::to_string(std::lround(seconds)); }

namespace {

// The HUD icon of the bonus with this effect ("" when it has none: nothing shows).
std::string IconOf(kinds::BonusEffect effect) {
  const kinds::BonusKind* kind = kinds::FindBonusKind(effect);
  return kind && kind->hudIcon ? kinds::HudIconName(*kind) : std::string();
}

}  // namespace

// The order of the tests is the priority: with rush at 3 seconds and freeze at 8, rush and its 3
// seconds are shown. The weapon branch goes by the weapon held, not by weaponTime, so wpFlow falls
// to the default and shows nothing.
std::optional<BonusIndicator> PickBonusIndicator(float keyShuffleTime, float rushTime, float freezeTime,
                                                 WeaponKind weapon, float weaponTime) {
  using kinds::BonusEffect;
  if (keyShuffleTime > 0) return BonusIndicator{IconOf(BonusEffect::ShuffleKeys), keyShuffleTime};
  if (rushTime > 0) return BonusIndicator{IconOf(BonusEffect::Rush), rushTime};
  if (freezeTime > 0) return BonusIndicator{IconOf(BonusEffect::Freeze), freezeTime};
  switch (weapon) {
    case wpBigFlow:
      return BonusIndicator{IconOf(BonusEffect::BigFlow), weaponTime};
    case wpLongFlow:
      return BonusIndicator{IconOf(BonusEffect::LongFlow), weaponTime};
    case wpBalls:
      return BonusIndicator{IconOf(BonusEffect::WaterBalls), weaponTime};
    default:
      return std::nullopt;
  }
}

GaugePart RepairGauge(int w, int h, std::optional<float> progress) {
  // A picture 100 high at progress 0.25 gives v = 75, so the part is the lowest 25 rows, drawn at
  // y 78. Because destY moves with top, the bottom edge stays at 103 whatever the progress. The
  // clamp keeps a progress outside 0 to 1 from asking for rows beyond the picture.
  float v = progress ? (1 - *progress) * float(h) : float(h);
  v = std::clamp(v, 0.0f, float(h));
  const int top = int(v);
  return {0, top, w, h - top, 687, float(top + 3)};
}

GaugePart WaterGauge(int w, int h, float fireLoad) {
  // For a picture 100 wide and fireLoad 2, used is 40 and the left 60 columns remain. Loads above
  // 5 give an empty part, negative ones a full bar.
  const float used = std::clamp(float(w) * fireLoad / 5, 0.0f, float(w));
  return {0, 0, w - int(std::lround(used)), h, 2, 49};
}

}  // namespace hud

void LevelController::DrawBonusIndicator(const std::string& image, float seconds) {
  plat::Canvas* canvas = engine_.Canvas();
  plat::ImageSet* images = engine_.Images();
  if (!canvas) return;
  // The patternCount test also keeps the modulo below from dividing by zero.
  if (const plat::Image* icon = images ? images->Find(image) : nullptr; icon && icon->patternCount > 0)
    canvas->Draw(icon, int(Phase) % icon->patternCount, hud::kBonusIconPoint.X, hud::kBonusIconPoint.Y,
                 plat::kBlendAlpha);
  if (plat::Font* font = fonts_ ? fonts_->Find("gamefont") : nullptr) {
    const std::string text = hud::BonusSeconds(seconds);
    // The text is anchored by its bottom right corner, so going from 10 to 9 seconds does not
    // shift its right edge.
    font->TextOut(*canvas, hud::kBonusTextPoint.X - float(font->TextWidth(text)),
                  hud::kBonusTextPoint.Y - float(font->TextHeight(text)), text, hud::kTextColour, hud::kTextColour);
  }
}

// The call order is the paint order: background, the level's own effects, the engine's sprites,
// then texts and gauges, and the character last. PlumberRef may be empty, so each use of the
// character has a fallback.
void LevelController::DrawLevel() {
  if (!Loaded) return;
  plat::Canvas* canvas = engine_.Canvas();
  plat::ImageSet* images = engine_.Images();
  if (!canvas) return;
  auto find = [images](const char* name) -> const plat::Image* { return images ? images->Find(name) : nullptr; };

  if (BackgroundImage) canvas->Draw(BackgroundImage, 0, 0, 0, plat::kBlendOpaque);
  // Leaks carry the tag and are drawn by their pipes.
  for (int i = 0; i < OwnParticles_.Count(); ++i)
    if (auto* system = OwnParticles_.Items(i); system->Name != "dontpaint") system->Render(*canvas, 0, 0);
  engine_.Draw();

  Plumber* plumber = PlumberRef;
  const int lives = host_.GetLives();
  if (plat::Font* font = fonts_ ? fonts_->Find("gamefont") : nullptr) {
    auto centred = [&](const std::string& text, float centre, float top) {
      font->TextOut(*canvas, hud::CentredLeft(centre, font->TextWidth(text)), top, text, hud::kTextColour,
                    hud::kTextColour);
    };
    centred(hud::LevelCaption(host_.LevelNumber()), hud::kLevelCaptionCentre, 4);
    centred(std::to_string(host_.GetScore()), hud::kScorePoint.X, 10);
    const bool lifeGone = plumber && plumber->Y() > Plumber::FallOutY;
    centred("x" + std::to_string(hud::LivesShown(lives, lifeGone)), hud::kLivesPoint.X, 37);
  }

  if (const plat::Image* heart = find("heart")) {
    // Drawn from the rightmost heart to the left, 30 apart: three hearts go to x 162, 132 and 102,
    // so where pictures overlap the left one lies on top.
    for (int i = hud::HeartCount(lives, HeartsShown, plumber ? plumber->Health : 0) - 1; i >= 0; --i)
      canvas->Draw(heart, 0, hud::kHeartsPoint.X + 30 * float(i), hud::kHeartsPoint.Y, plat::kBlendAlpha);
  }

  if (const auto bonus =
          hud::PickBonusIndicator(KeyShuffleTime, RushTime, FreezeTime, plumber ? plumber->Weapon : wpNone, WeaponTime))
    DrawBonusIndicator(bonus->image, bonus->seconds);

  Pipe* pipe = plumber ? plumber->NearPipe.get() : nullptr;
  if (const plat::Image* bar = find("repair_bar")) {
    const hud::GaugePart part = hud::RepairGauge(bar->patternWidth, bar->patternHeight,
                                                 pipe ? std::optional<float>(pipe->Progress) : std::nullopt);
    if (part.h > 0)
      canvas->DrawPart(bar, 0, plat::Rect{part.x, part.y, part.w, part.h}, part.destX, part.destY, 0xFFFFFFFF,
                       plat::kBlendAlpha);
  }
  if (const plat::Image* bar = find("flow_bar")) {
    // Without a character the load counts as 0, which is a full gauge, since the load measures
    // water spent.
    const hud::GaugePart part = hud::WaterGauge(bar->patternWidth, bar->patternHeight, plumber ? plumber->FireLoad : 0);
    if (part.w > 0)
      canvas->DrawPart(bar, 0, plat::Rect{part.x, part.y, part.w, part.h}, part.destX, part.destY, 0xFFFFFFFF,
                       plat::kBlendAlpha);
  }

  // The panel sprite is hidden from the engine's own drawing, so it appears only here, while the
  // character has a pipe. UpdateLevel lets its frame advance only during a repair.
  if (AnimatedSprite* keyPanel = KeyPanel; keyPanel && pipe)
    canvas->Draw(find("panel_key"), int(keyPanel->AnimPos), keyPanel->X(), keyPanel->Y(), plat::kBlendAlpha);

  if (plumber) plumber->Draw();  // over the HUD
}

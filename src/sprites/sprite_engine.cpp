#include <algorithm>

#include "sprites/sprite.h"

SpriteEngine::~SpriteEngine() {
  // Each destructor takes its sprite out of the list, so this runs last to first.
  while (!list_.empty()) Destroy(list_.back());
}

void SpriteEngine::Adopt(std::unique_ptr<Sprite> sprite) {
  sprite->slot_ = owned_.size();
  owned_.push_back(std::move(sprite));
}

void SpriteEngine::Destroy(Sprite* sprite) {
  // The last owner takes the freed slot, so no search and no shifting.
  const std::size_t slot = sprite->slot_;
  std::unique_ptr<Sprite> gone = std::move(owned_[slot]);
  if (slot + 1 != owned_.size()) {
    owned_[slot] = std::move(owned_.back());
    owned_[slot]->slot_ = slot;
  }
  owned_.pop_back();
  gone.reset();  // its destructor takes it out of the draw and dead lists
}

void SpriteEngine::Insert(Sprite* sprite) {
  // In front of the first sprite whose Z is not lower: the newest of equal Z
  // is drawn first, behind the rest.
  const auto byZ = [](const Sprite* s, int z) { return s->z_ < z; };
  list_.insert(std::lower_bound(list_.begin(), list_.end(), sprite->z_, byZ), sprite);
}

void SpriteEngine::Remove(Sprite* sprite) {
  if (!list_.empty() && list_.back() == sprite) {
    list_.pop_back();
    return;
  }
  const auto byZ = [](const Sprite* s, int z) { return s->z_ < z; };
  auto it = std::lower_bound(list_.begin(), list_.end(), sprite->z_, byZ);
  for (; it != list_.end() && (*it)->z_ == sprite->z_; ++it)
    if (*it == sprite) {
      list_.erase(it);
      return;
    }
}

void SpriteEngine::Forget(Sprite* sprite) {
  Remove(sprite);
  const auto it = std::find(dead_.begin(), dead_.end(), sprite);
  if (it != dead_.end()) dead_.erase(it);
}

void SpriteEngine::Move(float dt) {
  // A copy of the list: moves may add sprites or change Z without a sprite being moved twice.
  std::vector<Sprite*> pass;
  pass.swap(pass_);
  pass.assign(list_.begin(), list_.end());
  for (Sprite* sprite : pass) sprite->DoMove(dt);
  pass.swap(pass_);
}

void SpriteEngine::Draw() {
  std::vector<Sprite*> pass;
  pass.swap(pass_);
  pass.assign(list_.begin(), list_.end());
  for (Sprite* sprite : pass) sprite->Draw();
  pass.swap(pass_);
}

void SpriteEngine::FreeDead() {
  std::vector<Sprite*> batch;
  batch.swap(dead_);
  for (Sprite* sprite : batch) Destroy(sprite);
}

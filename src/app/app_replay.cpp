// Recording the game being played, and playing a recorded one back.
#include <algorithm>
#include <filesystem>

#include "app/app.h"
#include "common/game_random.h"
#include "common/state_hash.h"
#include "particles/particle_random.h"
#include "platform/core/game_folders.h"
#include "platform/core/log.h"

#ifndef DRAINFALL_VERSION
// Used when the build defines no version; GameStarts writes this text into each recording.
#define DRAINFALL_VERSION "0"
#endif

namespace {

// The screens of a game, from the difficulty chosen to the last level; any
// other ends the recording (lost, won, or left for the menus).
bool InGame(ScreenState s) {
  switch (s) {
    case ScreenState::ChooseDifficulty:
    case ScreenState::Story:
    case ScreenState::LevelMap:
    case ScreenState::StartLevel:
    case ScreenState::HowToPlay:
    case ScreenState::Playing:
    case ScreenState::Pause:
    case ScreenState::LostLife:
    case ScreenState::StageComplete:
    // Leaving for the menu still counts as in game, so the recording runs on until the state after
    // it is entered.
    case ScreenState::ExitToMenu:
      return true;
    default:
      return false;
  }
}

const char* const kDifficultyButtons[] = {"b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"};

}  // namespace

// With a replay loaded, this puts back the state the recording branch below captures, and records
// nothing. The two branches must stay in step: a value captured but not restored lets the playback
// drift from the recorded game.
void App::GameStarts() {
  common::GameRandom& random = common::SharedRandom();
  if (playing_) {
    // The replay takes up the recorded game's state where the player chose.
    random.Restore(playing_->randomWords, playing_->randomFront);
    particles::ResetParticleRandom(playing_->particleRandom);
    menuMemory_.ShineTimer = playing_->shineTimer;
    // The difficulty screen may still be coming in: its way out starts from there.
    menu_.Fading = playing_->fading;
    menu_.FadePos = playing_->fadePos;
    menu_.FadeDir = playing_->fadeDir;
    // Drops state changes still queued from before, so that the restored fade cannot end in one of
    // them.
    menu_.PendingEnter = menu_.PendingLeave1 = menu_.PendingLeave2 = ScreenState::None;
    level_->BonusBubbleTime = playing_->bonusBubbleTime;
    mouseX_ = float(playing_->mouseX);
    mouseY_ = float(playing_->mouseY);
    if (cursor_) {
      cursor_->MouseX = mouseX_;
      cursor_->MouseY = mouseY_;
    }
    for (int key : playing_->heldKeys) keys_.FormKeyDown(key);
    // Frames and hashes count from this moment, as they do in the recording, so frame 0 is the
    // first one begun after the choice.
    playedFrames_ = 0;
    nextHash_ = 0;
    check_ = {};
    replayRunning_ = true;
    return;
  }
  // Replaces a recording that is still open; its frames are lost, as only FinishRecording writes
  // them out.
  recording_.emplace();
  persist::Replay& r = *recording_;
  r.version = DRAINFALL_VERSION;
  r.profile = settings_.PlayerName;
  r.difficulty = session_.Difficulty;
  // Without a valid current profile the index would run outside Players, so profileLevel then
  // keeps its initial value.
  if (settings_.CurrentPlayer >= 0 && settings_.CurrentPlayer < int(settings_.Players.size()))
    r.profileLevel = std::uint8_t(std::clamp(settings_.Players[std::size_t(settings_.CurrentPlayer)].Level, 0, 255));
  r.showStory = settings_.ShowStory;
  r.showTips = settings_.ShowTips;
  const int bound = std::clamp(settings_.BoundKeyCount, 0, persist::kMaxBoundKeys);
  r.bindings.assign(settings_.BoundKeys.begin(), settings_.BoundKeys.begin() + bound);
  r.randomWords = random.Words();
  r.randomFront = std::uint8_t(random.Front());
  r.particleRandom = particles::ParticleRandomState();
  r.shineTimer = menuMemory_.ShineTimer;
  r.fading = menu_.Fading;
  r.fadePos = menu_.FadePos;
  r.fadeDir = menu_.FadeDir;
  r.bonusBubbleTime = level_->BonusBubbleTime;
  r.mouseX = int(mouseX_);
  r.mouseY = int(mouseY_);
  // Keys already down had their press before the recording began, so no recorded event would tell
  // the playback about them.
  for (int key = 0; key < 256; ++key)
    if (keys_.Held(key)) r.heldKeys.push_back(key);
  pendingEvents_.clear();
}

void App::RecordInput(const plat::InputEvent& e) {
  if (recording_) pendingEvents_.push_back(e);
}

void App::BeginFrameRecord(std::uint32_t ms) {
  if (recording_) {
    // Events gathered since the previous frame belong to the frame now starting, stored with its
    // length in ms.
    recording_->frames.push_back({ms, std::move(pendingEvents_)});
    // A moved-from vector has no guaranteed content, so it is emptied before it collects the next
    // frame's events.
    pendingEvents_.clear();
  }
  if (replayRunning_) ++playedFrames_;
}

void App::EndFrameRecord() {
  if (recording_) {
    persist::Replay& r = *recording_;
    // The game can start after the current frame's BeginFrameRecord; there is no frame to hash
    // yet, and size() - 1 would wrap round.
    if (r.frames.empty()) return;
    const auto frame = std::uint32_t(r.frames.size() - 1);
    const bool ends = !InGame(menu_.CurrentState);
    // With kHashEvery at 60, a game ending on frame 130 gets hashes for frames 59, 119 and 130.
    // The last one must be added before FinishRecording moves the recording away.
    if (ends || (frame + 1) % kHashEvery == 0) r.hashes.push_back({frame, StateHash()});
    if (ends) FinishRecording();
    return;
  }
  if (!replayRunning_ || playedFrames_ == 0) return;
  // BeginFrameRecord has already counted this frame, so its zero-based number is one less.
  const std::uint32_t frame = playedFrames_ - 1;
  const std::vector<persist::ReplayHash>& hashes = playing_->hashes;
  while (nextHash_ < hashes.size() && hashes[nextHash_].frame < frame) ++nextHash_;
  // Relies on the hashes standing in rising frame order, as the recorder appends them; a frame
  // without a stored hash is not compared.
  if (nextHash_ < hashes.size() && hashes[nextHash_].frame == frame) {
    ++check_.compared;
    // Only the earliest mismatch is kept, since that is where the two runs parted; later hashes
    // still add to the compared count.
    if (hashes[nextHash_].hash != StateHash() && !check_.firstDifference) check_.firstDifference = frame;
    ++nextHash_;
  }
}

void App::FinishRecording() {
  persist::Replay r = std::move(*recording_);
  recording_.reset();
  pendingEvents_.clear();
  // A negative score becomes 0 first, because the unsigned cast would turn it into a huge number.
  r.score = std::uint64_t(std::max(0, GetScore()));
  r.lastLevel = std::uint8_t(std::clamp(int(session_.LevelNumber), 0, 255));
  r.finished = menu_.CurrentState == ScreenState::EndGame;
  std::error_code ec;
  const std::filesystem::path dir = plat::SavePath("replays");
  // An error here is not checked: if the folder is missing, the write below fails and is logged.
  std::filesystem::create_directories(dir, ec);
  std::string error;
  if (!persist::WriteFileAtomically(dir / "last.dfr", persist::WriteReplay(r), &error))
    plat::Log(plat::LogLevel::Warning, "the game's replay was not saved: " + error);
}

// Recording and playback both call this at the end of a frame, so any change to the values fed in,
// or to their order, can make existing replays report a difference.
std::uint64_t App::StateHash() const {
  common::StateHash h;
  h.Int(int(menu_.CurrentState));
  h.Int(session_.LevelNumber);
  h.Int(session_.Difficulty);
  h.Int(session_.Score.Get());
  h.Int(session_.Lives.Get());
  h.Float(clock_.FrameTime);
  h.Float(menuMemory_.ShineTimer);
  h.Float(menu_.FadePos);
  const common::GameRandom& random = common::SharedRandom();
  for (std::uint32_t word : random.Words()) h.Int(word);
  h.Int(std::int64_t(random.Front()));
  // The level's timers and counts enter the hash only while a level is loaded.
  if (level_ && level_->Loaded) {
    for (float t : {level_->FreezeTime, level_->RushTime, level_->WeaponTime, level_->KeyShuffleTime,
                    level_->BonusBubbleTime, level_->BubbleTime})
      h.Float(t);
    h.Int(level_->ActiveCount);
    h.Int(std::int64_t(level_->Pipes.size()));
  }
  if (sprites_)
    for (const Sprite* s : sprites_->Sprites()) {
      if (s == cursor_) continue;  // the pointer's own animation is no part of the game
      h.Text(s->Name());
      h.Text(s->ImageName());
      h.Float(s->X());
      h.Float(s->Y());
      h.Int(s->Z());
      h.Int(s->Visible() ? 1 : 0);
      h.Int(s->Dead() ? 1 : 0);
      h.Int(s->PatternIndex());
    }
  return h.Value();
}

void App::PrepareReplay(persist::Replay replay) {
  playing_ = std::move(replay);
  const persist::Replay& r = *playing_;
  // The replay's profile becomes the only one, which is why the current player is index 0.
  settings_.Players.assign(1, persist::PlayerProfile{r.profile, r.profileLevel, 0});
  settings_.PlayerCount = 1;
  settings_.CurrentPlayer = 0;
  settings_.PlayerName = r.profile;
  settings_.ShowStory = r.showStory;
  settings_.ShowTips = r.showTips;
  settings_.BoundKeys = persist::DefaultBindings();
  // Copies no more bindings than the table holds; actions the replay does not cover keep their
  // defaults.
  const std::size_t bound = std::min(r.bindings.size(), settings_.BoundKeys.size());
  std::copy_n(r.bindings.begin(), bound, settings_.BoundKeys.begin());
  // With fewer bindings than kActionKeys, the count still covers all action keys, the rest being
  // defaults.
  settings_.BoundKeyCount = std::max(int(bound), persist::kActionKeys);
  // As the main menu's "start game" does, without the walk there: the start-up
  // screen goes at once, whatever transition it had begun.
  level_->NewGame();
  // Leave comes before the resets, so a transition it might queue is cleared as well.
  if (screens::Screen* screen = menu_.Current()) screen->Leave();
  menu_.Fading = menu_.Quiet = false;
  menu_.PendingEnter = menu_.PendingLeave1 = menu_.PendingLeave2 = ScreenState::None;
  menu_.EnterState(ScreenState::ChooseDifficulty);
}

std::string App::ReplayDifficultyButton() const {
  // Difficulties 0, 1 and 2 pick easy, medium and hard; anything higher is held at 2 to stay
  // inside the table.
  return playing_ ? kDifficultyButtons[std::min<int>(playing_->difficulty, 2)] : "";
}

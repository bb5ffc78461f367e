#pragma once
// Sends a finished game's score on a worker thread, so the send-score screen
// keeps drawing while the server takes its time (up to both time-outs). The
// worker only talks HTTP; the outcome is handed back to the main thread,
// which shows any message and moves on.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "screens/score_submit.h"

namespace screens::scores {

class ScoreSender {
 public:
  ScoreSender() = default;
  ~ScoreSender();  // waits for a send still under way (at most its time-outs)
  ScoreSender(const ScoreSender&) = delete;
  ScoreSender& operator=(const ScoreSender&) = delete;

  // Starts the exchange; false (nothing started) while one is under way.
  bool Start(ServerSettings settings, ScoreEntry entry, plat::HttpOptions http = SubmitHttpOptions());
  // Started and its outcome not yet taken.
  bool Busy() const;
  // The outcome once the exchange has ended, taken once; nothing before.
  std::optional<SubmitOutcome> Poll();
  // Waits at most ms for the exchange to end; true when it has.
  bool WaitFor(int ms);

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::thread worker_;
  bool busy_ = false;
  std::optional<SubmitOutcome> outcome_;
};

}  // namespace screens::scores

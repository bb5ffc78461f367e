#pragma once
// The score server's memory: the submitted scores (SQLite) and the one-use
// tokens handed out by the version query.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace scoreserver {

struct ScoreRow {
  int type = 0;  // 0 easy, 1 medium, 2 hard
  std::string name;
  long long score = 0;
  std::string country;
};

// One SQLite file; every statement is prepared with bound values. Safe to
// use from several threads (one lock around the connection).
class ScoreStore {
 public:
  // nullptr and a reason when the file cannot be opened or is not ours.
  static std::unique_ptr<ScoreStore> Open(const std::string& path, std::string* error);
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  bool Add(const ScoreRow& row, std::string* error);
  // Best first; equal scores in the order they arrived.
  std::vector<ScoreRow> Top(int type, int limit);

 private:
  explicit ScoreStore(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::mutex mutex_;
};

// Tokens are random, used once and forgotten after a while; only so many
// may wait at a time, the oldest giving way first.
class TokenBook {
 public:
  using Clock = std::chrono::steady_clock;
  explicit TokenBook(std::size_t capacity = 10000, Clock::duration lifetime = std::chrono::minutes(15))
      : capacity_(capacity), lifetime_(lifetime) {}

  std::string Issue();
  // True once for a token that was issued and has not expired.
  bool Redeem(const std::string& token);

 private:
  void DropExpired(Clock::time_point now);

  std::size_t capacity_;
  Clock::duration lifetime_;
  std::mutex mutex_;
  std::map<std::string, Clock::time_point> issued_;
  std::deque<std::pair<std::string, Clock::time_point>> order_;
};

}  // namespace scoreserver

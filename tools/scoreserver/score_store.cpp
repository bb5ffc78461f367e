#include "scoreserver/score_store.h"

#include <sqlite3.h>

#include <random>

namespace scoreserver {

namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return Statement{};
  return Statement{s};
}

}  // namespace

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  const char* schema =
      "CREATE TABLE IF NOT EXISTS scores ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
      "  type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
      "  name TEXT NOT NULL,"
      "  score INTEGER NOT NULL,"
      "  country TEXT NOT NULL,"
      "  sent_at INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
      "CREATE INDEX IF NOT EXISTS scores_by_type ON scores (type, score DESC, id);";
  if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<ScoreStore>(new ScoreStore(db));
}

ScoreStore::~ScoreStore() { sqlite3_close(db_); }

bool ScoreStore::Add(const ScoreRow& row, std::string* error) {
  std::lock_guard lock(mutex_);
  Statement s = Prepare(db_, "INSERT INTO scores (type, name, score, country) VALUES (?1, ?2, ?3, ?4)");
  if (!s) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_int(s.get(), 1, row.type);
  sqlite3_bind_text(s.get(), 2, row.name.data(), int(row.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.get(), 3, row.score);
  sqlite3_bind_text(s.get(), 4, row.country.data(), int(row.country.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.get()) != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

std::vector<ScoreRow> ScoreStore::Top(int type, int limit) {
  std::lock_guard lock(mutex_);
  std::vector<ScoreRow> rows;
  Statement s = Prepare(db_,
                        "SELECT name, score, country FROM scores WHERE type = ?1 "
                        "ORDER BY score DESC, id ASC LIMIT ?2");
  if (!s) return rows;
  sqlite3_bind_int(s.get(), 1, type);
  sqlite3_bind_int(s.get(), 2, limit);
  auto text = [&](int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column));
    return p ? std::string(p, std::size_t(sqlite3_column_bytes(s.get(), column))) : std::string();
  };
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    ScoreRow row;
    row.type = type;
    row.name = text(0);
    row.score = sqlite3_column_int64(s.get(), 1);
    row.country = text(2);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TokenBook::Issue() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::lock_guard lock(mutex_);
  // Straight from the system's random source: a token seen must not tell
  // anything about the next one.
  static std::random_device device;
  std::uniform_int_distribution<int> pick(0, int(sizeof(kChars)) - 2);
  const auto now = Clock::now();
  DropExpired(now);
  std::string token;
  do {
    token.clear();
    for (int i = 0; i < 20; ++i) token += kChars[pick(device)];
  } while (issued_.count(token));
  while (order_.size() >= capacity_ && !order_.empty()) {
    issued_.erase(order_.front().first);
    order_.pop_front();
  }
  issued_.emplace(token, now);
  order_.emplace_back(token, now);
  return token;
}

bool TokenBook::Redeem(const std::string& token) {
  std::lock_guard lock(mutex_);
  DropExpired(Clock::now());
  // The order list keeps redeemed tokens until they expire; they no longer
  // count because the map has forgotten them.
  return issued_.erase(token) == 1;
}

void TokenBook::DropExpired(Clock::time_point now) {
  while (!order_.empty() && now - order_.front().second > lifetime_) {
    issued_.erase(order_.front().first);
    order_.pop_front();
  }
}

}  // namespace scoreserver

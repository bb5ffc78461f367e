// The embedded engine: one SQLite file. Several processes may share the
// file (SQLite's own locking); within one, a lock around the connection.
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "scoreserver/score_store.h"

namespace scoreserver {

namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Seconds since 1970 with milliseconds, from SQLite's own clock.
constexpr const char* kNow = "((julianday('now') - 2440587.5) * 86400.0)";

class SqliteStore final : public ScoreStore {
 public:
  SqliteStore(sqlite3* db, const TokenRules& rules) : ScoreStore(rules), db_(db) {}
  ~SqliteStore() override { sqlite3_close(db_); }

  bool Migrate(std::string* error) {
    const int stored = SchemaVersionStored();
    if (stored > kSchemaVersion) {
      *error = "the database was made by a newer score server (layout " + std::to_string(stored) + ")";
      return false;
    }
    // Layout 0 is the first server's: the scores table alone. Layout 1
    // adds the tokens, layout 2 the per-address counts. Every step is safe
    // to run again.
    const std::string schema =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS scores ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
        "  name TEXT NOT NULL,"
        "  score INTEGER NOT NULL,"
        "  country TEXT NOT NULL,"
        "  sent_at INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
        "CREATE INDEX IF NOT EXISTS scores_by_type ON scores (type, score DESC, id);"
        "CREATE TABLE IF NOT EXISTS tokens ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  token TEXT NOT NULL UNIQUE,"
        "  address TEXT NOT NULL,"
        "  issued_at REAL NOT NULL,"
        "  expires_at REAL NOT NULL,"
        "  used INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS tokens_by_address ON tokens (address, issued_at);"
        "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens (expires_at);"
        "CREATE TABLE IF NOT EXISTS address_use (address TEXT NOT NULL, at REAL NOT NULL);"
        "CREATE INDEX IF NOT EXISTS address_use_by_address ON address_use (address, at);"
        "CREATE INDEX IF NOT EXISTS address_use_by_time ON address_use (at);"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    if (!Exec(schema.c_str(), error)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    stats_.poolSize = 1;
    return true;
  }

  bool Add(const ScoreRow& row, std::string* error) override {
    std::lock_guard lock(mutex_);
    return Insert(row, error);
  }

  bool ReadTop(int type, int limit, std::vector<ScoreRow>* out) override {
    std::lock_guard lock(mutex_);
    std::vector<ScoreRow> rows;
    out->clear();
    Statement s =
        Prepare("SELECT name, score, country FROM scores WHERE type = ?1 ORDER BY score DESC, id ASC LIMIT ?2");
    if (!s) return Fail();
    sqlite3_bind_int(s.get(), 1, type);
    sqlite3_bind_int(s.get(), 2, limit);
    auto text = [&](int column) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column));
      return p ? std::string(p, std::size_t(sqlite3_column_bytes(s.get(), column))) : std::string();
    };
    int step;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
      ScoreRow row;
      row.type = type;
      row.name = text(0);
      row.score = sqlite3_column_int64(s.get(), 1);
      row.country = text(2);
      rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) return Fail();
    *out = std::move(rows);
    Answered();
    return true;
  }

  TokenIssue IssueToken(const std::string& token, const std::string& address) override {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the file's write lock at once: the count and the
    // insert see the same table even with other processes on the file.
    if (!Exec("BEGIN IMMEDIATE", nullptr)) return Fail(), TokenIssue::Failed;
    TokenIssue result = IssueLocked(token, address);
    if (result == TokenIssue::Issued && !Exec("COMMIT", nullptr)) result = TokenIssue::Failed;
    // The reason first: a rollback resets it.
    if (result == TokenIssue::Failed) Fail();
    else Answered();
    if (result != TokenIssue::Issued) Exec("ROLLBACK", nullptr);
    return result;
  }

  Redemption Redeem(const std::string& token, const ScoreRow& row) override {
    return UseToken(token, [&] { return Insert(row, nullptr); });
  }

  Redemption Spend(const std::string& token, const std::string& address) override {
    return UseToken(token, [&] { return rules_.perAddressPerMinute <= 0 || CountUse(address); });
  }

  std::map<std::string, int> NameCounts(const std::string& prefix) override {
    std::lock_guard lock(mutex_);
    std::map<std::string, int> counts;
    Statement s = Prepare("SELECT name, count(*) FROM scores WHERE substr(name, 1, ?2) = ?1 GROUP BY name");
    if (!s) return counts;
    sqlite3_bind_text(s.get(), 1, prefix.data(), int(prefix.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s.get(), 2, int(prefix.size()));
    while (sqlite3_step(s.get()) == SQLITE_ROW)
      counts[reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))] = sqlite3_column_int(s.get(), 1);
    return counts;
  }

  bool Healthy() override {
    std::lock_guard lock(mutex_);
    // A write, as a version query makes one: a full disk or a read-only
    // file fails here too. The row is used and expired: the next purge drops it.
    bool ok = Exec("BEGIN IMMEDIATE", nullptr);
    if (ok) {
      Statement s = Prepare((std::string("INSERT INTO tokens (token, address, issued_at, expires_at, used) VALUES "
                                         "(?1, '-', ") +
                             kNow + ", " + kNow + ", 1)")
                                .c_str());
      const std::string mark = "health:" + NewToken();
      ok = s && sqlite3_bind_text(s.get(), 1, mark.data(), int(mark.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_step(s.get()) == SQLITE_DONE;
      ok = ok && Exec("COMMIT", nullptr);
      if (!ok) {
        Fail();  // the reason first: a rollback resets it
        Exec("ROLLBACK", nullptr);
        return false;
      }
    }
    if (!ok) return Fail();
    Answered();
    return true;
  }

  bool Purge() override {
    std::lock_guard lock(mutex_);
    const std::string now = kNow;
    const bool ok =
        Exec(("DELETE FROM tokens WHERE expires_at <= " + now + ";DELETE FROM address_use WHERE at <= " + now + " - 60")
                 .c_str(),
             nullptr);
    return ok ? (Answered(), true) : Fail();
  }

  int SchemaVersionStored() override {
    std::lock_guard lock(mutex_);
    Statement s = Prepare("PRAGMA user_version");
    return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : -1;
  }

 private:
  Statement Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return Statement{};
    return Statement{s};
  }

  bool Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }

  // Counts a failure (logged, for /metrics); false, for return.
  bool Fail() {
    Failed(sqlite3_errmsg(db_));
    return false;
  }

  // Marks token used when it is outstanding and, in the same transaction,
  // runs then (which must succeed for the change to stay).
  template <typename Then>
  Redemption UseToken(const std::string& token, Then then) {
    std::lock_guard lock(mutex_);
    if (!Exec("BEGIN IMMEDIATE", nullptr)) return Fail(), Redemption::Failed;
    Redemption result = Redemption::Failed;
    Statement use = Prepare(
        (std::string("UPDATE tokens SET used = 1 WHERE token = ?1 AND used = 0 AND expires_at > ") + kNow).c_str());
    if (use) {
      sqlite3_bind_text(use.get(), 1, token.data(), int(token.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(use.get()) == SQLITE_DONE)
        result =
            sqlite3_changes(db_) == 1 ? (then() ? Redemption::Stored : Redemption::Failed) : Redemption::UnknownToken;
    }
    if (result == Redemption::Failed) Fail();
    if (result == Redemption::Stored && !Exec("COMMIT", nullptr)) {
      Fail();
      result = Redemption::Failed;
    }
    if (result != Redemption::Stored) Exec("ROLLBACK", nullptr);
    if (result != Redemption::Failed) Answered();
    return result;
  }

  // One more use by address in this minute.
  bool CountUse(const std::string& address) {
    Statement s = Prepare((std::string("INSERT INTO address_use (address, at) VALUES (?1, ") + kNow + ")").c_str());
    if (!s) return false;
    sqlite3_bind_text(s.get(), 1, address.data(), int(address.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s.get()) == SQLITE_DONE;
  }

  bool Insert(const ScoreRow& row, std::string* error) {
    Statement s = Prepare("INSERT INTO scores (type, name, score, country) VALUES (?1, ?2, ?3, ?4)");
    if (s) {
      sqlite3_bind_int(s.get(), 1, row.type);
      sqlite3_bind_text(s.get(), 2, row.name.data(), int(row.name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(s.get(), 3, row.score);
      sqlite3_bind_text(s.get(), 4, row.country.data(), int(row.country.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(s.get()) == SQLITE_DONE) return true;
    }
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }

  TokenIssue IssueLocked(const std::string& token, const std::string& address) {
    const std::string now = kNow;
    if (rules_.perAddressPerMinute > 0) {
      // The write lock is held: the count and the insert see the same table.
      Statement count =
          Prepare(("SELECT count(*) FROM address_use WHERE address = ?1 AND at > " + now + " - 60").c_str());
      if (!count) return TokenIssue::Failed;
      sqlite3_bind_text(count.get(), 1, address.data(), int(address.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(count.get()) != SQLITE_ROW) return TokenIssue::Failed;
      if (sqlite3_column_int64(count.get(), 0) >= rules_.perAddressPerMinute) return TokenIssue::AddressBusy;
      if (!CountUse(address)) return TokenIssue::Failed;
      Statement old = Prepare(("DELETE FROM address_use WHERE at <= " + now + " - 60").c_str());
      if (!old || sqlite3_step(old.get()) != SQLITE_DONE) return TokenIssue::Failed;
    }
    Statement insert = Prepare(
        ("INSERT INTO tokens (token, address, issued_at, expires_at) VALUES (?1, ?2, " + now + ", " + now + " + ?3)")
            .c_str());
    if (!insert) return TokenIssue::Failed;
    sqlite3_bind_text(insert.get(), 1, token.data(), int(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 2, address.data(), int(address.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert.get(), 3, rules_.lifetimeSeconds);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return TokenIssue::Failed;
    // Ids only grow, so the newest `capacity` tokens are those above
    // id - capacity: the oldest give way without counting the table.
    Statement purge = Prepare(("DELETE FROM tokens WHERE id <= ?1 OR expires_at <= " + now).c_str());
    if (!purge) return TokenIssue::Failed;
    sqlite3_bind_int64(purge.get(), 1, sqlite3_last_insert_rowid(db_) - rules_.capacity);
    if (sqlite3_step(purge.get()) != SQLITE_DONE) return TokenIssue::Failed;
    return TokenIssue::Issued;
  }

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const TokenRules& rules, const DbLimits& limits,
                                            std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // Another process holding the write lock is waited for as long as a
  // statement may take.
  sqlite3_busy_timeout(db, std::max(1, int(limits.statementSeconds * 1000)));
  // Readers (the table page) then do not wait for writers; several server
  // processes may share the file on one machine.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  auto store = std::make_unique<SqliteStore>(db, rules);
  if (!store->Migrate(error)) return nullptr;
  return store;
}

}  // namespace scoreserver

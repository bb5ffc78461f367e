#pragma once
// The score server's memory: the submitted scores and the one-use tokens
// handed out by the version query. Both live in the database, so several
// server processes on one database act as one server.
//
// Two engines behind one interface: an SQLite file (the default, one
// machine) and PostgreSQL through libpq (any number of machines).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scoreserver {

struct ScoreRow {
  int type = 0;  // 0 easy, 1 medium, 2 hard
  std::string name;
  long long score = 0;
  std::string country;
};

// The layout of the tables this server writes; a later layout migrates
// older databases up from the number stored in them.
inline constexpr int kSchemaVersion = 1;

struct TokenRules {
  // Outstanding tokens across every server on the database; the oldest give
  // way first.
  long long capacity = 10000;
  // Seconds a token may wait for its score; 0 makes every token stale at once.
  double lifetimeSeconds = 15 * 60;
  // Tokens one address may be given per minute; 0 for no limit.
  int perAddressPerMinute = 60;
};

enum class TokenIssue { Issued, AddressBusy, Failed };
enum class Redemption { Stored, UnknownToken, Failed };

class ScoreStore {
 public:
  // "postgresql://..." / "postgres://..." or a libpq keyword string
  // ("host=... dbname=...") opens PostgreSQL; anything else is an SQLite file.
  // The tables are made when missing. nullptr and a reason when the
  // database cannot be reached or is not ours.
  static std::unique_ptr<ScoreStore> Open(const std::string& where, std::string* error,
                                          const TokenRules& rules = {}, int connections = 4);
  static bool IsPostgres(const std::string& where);

  virtual ~ScoreStore() = default;
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // A score without a token (tools, tests).
  virtual bool Add(const ScoreRow& row, std::string* error) = 0;
  // Best first; equal scores in the order they arrived.
  virtual std::vector<ScoreRow> Top(int type, int limit) = 0;

  // Stores token for address unless the address had its share this minute.
  // Expired and surplus tokens are dropped on the way.
  virtual TokenIssue IssueToken(const std::string& token, const std::string& address) = 0;
  // Uses the token up and stores the row in one atomic step: the row is
  // stored exactly when the token was outstanding, once, whichever server
  // and however many at the same moment try.
  virtual Redemption Redeem(const std::string& token, const ScoreRow& row) = 0;

  // How many rows each name starting with prefix has (the load tool's
  // check that every accepted score is stored once).
  virtual std::map<std::string, int> NameCounts(const std::string& prefix) = 0;

  // True when the database answers.
  virtual bool Healthy() = 0;
  virtual int SchemaVersionStored() = 0;

 protected:
  explicit ScoreStore(const TokenRules& rules) : rules_(rules) {}
  TokenRules rules_;
};

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const TokenRules& rules, std::string* error);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, const TokenRules& rules, int connections,
                                              std::string* error);

// Where a PostgreSQL connection string leads, without its password.
std::string DescribePostgres(const std::string& conninfo);

// A fresh random token: 20 letters and digits from the system's random source.
std::string NewToken();

}  // namespace scoreserver

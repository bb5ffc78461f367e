#pragma once
// A private PostgreSQL server for one test program: initdb into a scratch
// folder, pg_ctl on a Unix socket in that folder (no TCP port), stopped and
// removed at the end. PostgreSQL refuses to run as root, so under root the
// server runs as "nobody", which then owns the folder.
//
// Header only: just the score server's tests use it, and they link libpq.
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

class PostgresCluster {
 public:
  // The one cluster of this program, started on first use.
  static PostgresCluster& Shared() {
    static PostgresCluster cluster;
    return cluster;
  }

  bool Ready() const { return ready_; }
  // Why the cluster is not there (for GTEST_SKIP).
  const std::string& Why() const { return why_; }

  // A fresh, empty database; its libpq connection string, or "".
  std::string NewDatabase() {
    if (!ready_) return "";
    const std::string name = "scores_" + std::to_string(++databases_);
    PGconn* c = PQconnectdb(ConnInfo("postgres").c_str());
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) why_ = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return ok ? ConnInfo(name) : "";
  }

  std::string ConnInfo(const std::string& database) const {
    return "host=" + dir_.string() + " port=5432 user=scores dbname=" + database;
  }

  // Stops the server and starts it again (every connection is lost).
  bool Restart() {
    return ready_ && Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-m", "fast", "restart", "-o", Options(), "-l", Log()});
  }

  // Stops the server (fast shutdown) and starts it again later: an outage.
  bool Stop() { return ready_ && Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-m", "fast", "stop"}); }
  bool Start() {
    return ready_ && Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-t", "60", "start", "-o", Options(), "-l", Log()});
  }

  // A hung database: every server process stopped with SIGSTOP (they take
  // connections and keep them, but answer nothing) until Thaw.
  bool Freeze() { return Signal(SIGSTOP); }
  bool Thaw() { return Signal(SIGCONT); }

  ~PostgresCluster() {
    if (ready_) Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-m", "immediate", "stop"});
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

 private:
  PostgresCluster() {
    bin_ = FindBinaries();
    if (bin_.empty()) {
      why_ = "PostgreSQL server binaries not found under /usr/lib/postgresql (scripts/test installs postgresql)";
      return;
    }
    char pattern[] = "/tmp/drainfall-pg-XXXXXX";
    if (!::mkdtemp(pattern)) {
      why_ = "cannot make a scratch folder";
      return;
    }
    dir_ = pattern;
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody) {
        why_ = "running as root and there is no user 'nobody' to run PostgreSQL as";
        return;
      }
      uid_ = nobody->pw_uid;
      gid_ = nobody->pw_gid;
      if (::chown(dir_.c_str(), uid_, gid_) != 0) {
        why_ = "cannot hand the scratch folder to 'nobody'";
        return;
      }
    }
    ::chmod(dir_.c_str(), 0700);
    if (!Run({bin_ + "/initdb", "-D", Data(), "-U", "scores", "--auth=trust", "-E", "UTF8", "--no-locale",
              "--no-sync"})) {
      why_ = "initdb failed (see " + Log() + ")";
      return;
    }
    if (!Run({bin_ + "/pg_ctl", "-D", Data(), "-w", "-t", "60", "start", "-o", Options(), "-l", Log()})) {
      why_ = "pg_ctl start failed";
      return;
    }
    ready_ = true;
  }

  static std::string FindBinaries() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
      if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back((entry.path() / "bin").string());
    std::sort(found.begin(), found.end());
    return found.empty() ? "" : found.back();
  }

  std::string Data() const { return (dir_ / "data").string(); }

  // The postmaster (first line of postmaster.pid) and its children.
  bool Signal(int signal) const {
    std::ifstream pidFile(Data() + "/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return false;
    std::vector<pid_t> pids{postmaster};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const std::size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      if (rest >> state >> parent && parent == postmaster) pids.push_back(pid_t(std::stoi(name)));
    }
    // The postmaster first when stopping (it starts no one meanwhile), last
    // when going on.
    if (signal == SIGCONT) std::reverse(pids.begin(), pids.end());
    bool ok = true;
    for (pid_t pid : pids) ok = ::kill(pid, signal) == 0 && ok;
    return ok;
  }
  std::string Log() const { return (dir_ / "server.log").string(); }
  // Only the socket in our folder; no durability needed for tests.
  std::string Options() const {
    return "-k " + dir_.string() + " -c listen_addresses='' -p 5432 -c fsync=off -c synchronous_commit=off";
  }

  // Runs a server program as the cluster's owner; true when it succeeded.
  // Everything is made before the fork: the child of a process with threads
  // may only make system calls.
  bool Run(const std::vector<std::string>& args) const {
    const std::string log = Log();
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const uid_t uid = uid_;
    const gid_t gid = gid_;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string bin_;
  std::filesystem::path dir_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool ready_ = false;
  std::string why_;
  int databases_ = 0;
};

}  // namespace testing_support

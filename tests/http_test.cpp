/*
 * Runs the HTTP client against a real server on the loopback address and checks the ok flag,
 * status, body and error text of each outcome. The fixture registers canned replies by path before
 * each test, and some tests add their own silent or slow ones. HttpGet is checked as a blocking
 * call; HttpRequest is started by its constructor and collected with WaitFor and then Result.
 */
#include "platform/core/http.h"

#include <gtest/gtest.h>

#include "support/loopback_http_server.h"

namespace {

using testing_support::CannedReply;
using testing_support::LoopbackHttpServer;

// The largest body the client accepts: a reply of exactly this size succeeds, and one byte more
// fails with "1 MiB" in the error.
constexpr std::size_t kMiB = 1024 * 1024;

CannedReply Reply(int status, std::string body, std::vector<std::string> headers = {}) {
  CannedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.headers = std::move(headers);
  return reply;
}

class HttpTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so the replies and the server's list of
  // requested paths start afresh.
  void SetUp() override {
    server_.Serve("/scores", Reply(200, "1. Bob 5000\n"));
    server_.Serve("/moved", Reply(302, "", {"Location: /scores"}));
    server_.Serve("/to-ftp", Reply(302, "", {"Location: " + FtpUrl("/scores")}));
    server_.Serve("/exactly-1mib", Reply(200, std::string(kMiB, 'x')));
    server_.Serve("/over-1mib", Reply(200, std::string(kMiB + 1, 'x')));
    CannedReply stream = Reply(200, std::string(kMiB + 1, 'x'));
    stream.sendLength = false;  // the size is only found out while reading
    server_.Serve("/over-1mib-stream", stream);
    server_.Serve("/broken", Reply(500, "try later"));
  }
  std::string FtpUrl(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }

  LoopbackHttpServer server_;
  // The second number is the one NoReplyMeansFailure lowers to 300 to make a silent server time
  // out sooner.
  plat::HttpOptions options_{2000, 5000, "DrainfallTest"};
};

// No reply is registered for /missing, so its 404 and "not here" are the server's own answer to an
// unknown path.
TEST_F(HttpTest, Replies) {
  struct Case {
    const char* path;
    // Does not follow from the status alone: both oversized replies carry status 200 and still
    // fail, with an empty body.
    bool ok;
    long status;
    std::string body;
    const char* error;  // part of the error text; "" when ok
  } cases[] = {
      {"/scores", true, 200, "1. Bob 5000\n", ""},
      {"/moved", true, 200, "1. Bob 5000\n", ""},
      {"/exactly-1mib", true, 200, std::string(kMiB, 'x'), ""},
      {"/missing", false, 404, "not here", "404"},  // the body is kept for error statuses
      {"/broken", false, 500, "try later", "500"},
      {"/over-1mib", false, 200, "", "1 MiB"},
      {"/over-1mib-stream", false, 200, "", "1 MiB"},
  };
  for (const Case& c : cases) {
    const plat::HttpResult r = plat::HttpGet(server_.Url(c.path), options_);
    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.path;
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not a mebibyte of text.
    EXPECT_TRUE(r.body == c.body) << c.path << " gave " << r.body.size() << " bytes";
    if (c.ok) {
      EXPECT_EQ(r.error, "") << c.path;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
    }
  }
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
  // Neither a reply nor the caller can send the client to another protocol.
  for (const std::string& url : {server_.Url("/to-ftp"), FtpUrl("/scores"), std::string("file:///etc/hostname")}) {
    const plat::HttpResult r = plat::HttpGet(url, options_);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(r.body, "") << url;
    EXPECT_NE(r.error, "") << url;
  }
  // Only the first request reached the server, and only over HTTP.
  EXPECT_EQ(server_.RequestedPaths(), std::vector<std::string>{"/to-ftp"});
}

TEST_F(HttpTest, NoReplyMeansFailure) {
  const plat::HttpResult refused =
      plat::HttpGet("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", options_);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error, "");
  // A refused connection must not be reported as a timeout.
  EXPECT_EQ(refused.error.find("timed out"), std::string::npos) << refused.error;

  CannedReply silent;
  silent.silent = true;
  server_.Serve("/silent", silent);
  const plat::HttpResult late = plat::HttpGet(server_.Url("/silent"), {2000, 300, "DrainfallTest"});
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(late.status, 0);
  // rfind with position 0 matches only at the start, so the error has to begin with "timed out".
  EXPECT_EQ(late.error.rfind("timed out", 0), 0u) << late.error;
}

TEST_F(HttpTest, RequestsRunWhileTheCallerGoesOn) {
  CannedReply slow = Reply(200, "late but here");
  slow.byteDelayMs = 5;  // about half a second in all
  server_.Serve("/slow", slow);
  struct Case {
    std::string url;
    bool ok;
    long status;
    const char* body;
  } cases[] = {
      {server_.Url("/slow"), true, 200, "late but here"},
      {server_.Url("/broken"), false, 500, "try later"},
      {FtpUrl("/scores"), false, 0, ""},
  };
  for (const Case& c : cases) {
    plat::HttpRequest request(c.url, options_);
    // Only the slow row can ever turn ok to true, and its byte delay keeps the reply from
    // finishing before this check.
    EXPECT_FALSE(request.Result().ok) << c.url;  // nothing before the reply
    // ASSERT leaves the test if the request has not finished, because the checks below need its
    // final result.
    ASSERT_TRUE(request.WaitFor(10000)) << c.url;
    EXPECT_TRUE(request.Done()) << c.url;
    const plat::HttpResult r = request.Result();
    EXPECT_EQ(r.ok, c.ok) << c.url << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_EQ(r.body, c.body) << c.url;
    EXPECT_EQ(r.error.empty(), c.ok) << c.url;
  }
  // One dropped before its reply is waited for, not left running.
  { plat::HttpRequest dropped(server_.Url("/slow"), options_); }
}

}  // namespace

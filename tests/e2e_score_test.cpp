// A finished game's score, from the count-up through the country and the send
// question to the reference score server and the game's own table, played by
// the real program against a score server on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "scoreserver/http_front.h"
#include "screens/screen_state.h"
#include "support/loopback_http_server.h"
#include "support/run_game.h"
#include "support/screenshot.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::Screenshot;
using testing_support::ScreenStates;

namespace {

namespace vk = plat::vk;
// Screen states the run reports.
constexpr int kExitToMenu = int(ScreenState::ExitToMenu), kMainMenu = int(ScreenState::MainMenu),
              kHighScores = int(ScreenState::HighScores), kPlaying = int(ScreenState::Playing),
              kYourScore = int(ScreenState::YourScore), kSendScore = int(ScreenState::SendScore),
              kYourCountry = int(ScreenState::YourCountry);

class ScoreEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    store_ = scoreserver::ScoreStore::Open((scratch_.Path() / "scores.db").string(), &error);
    ASSERT_TRUE(store_) << error;
    // Not the build's key: the game must take it from its settings file.
    service_ = std::make_unique<scoreserver::ScoreService>(*store_, 'Z');
    front_ = std::make_unique<scoreserver::HttpFront>(*service_);
    const int port = front_->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    front_->Start();
    server_ = "http://127.0.0.1:" + std::to_string(port);
    std::ofstream(game_.Dir() / "score_server.ini") << "server=" << server_ << "\nkey=Z\n";

    // One profile, no story and no tips; an easy table any score enters.
    persist::SavedSettings s = testing_support::QuickProfile();
    s.PlayerName = "Ann";
    for (auto& row : s.HighScores[0]) row.Score = "0";
    ASSERT_TRUE(persist::SaveConfig(game_.Dir() / "Config.cfg", s, &error)) << error;
  }
  void TearDown() override { front_.reset(); }

  // Level 1 on easy, a moment of play, then leave the game and go
  // through the count-up, the country ("Narnia") and yes on the send
  // question; back to the main menu and quit, which saves the settings.
  testing_support::RunResult PlayAndSend(const std::vector<std::pair<int, std::string>>& afterYes =
                                             {{1040, "clickon b_highscore_view"},  // the web page of the easy table
                                              {1060, "clickon b_highscore_back"},
                                              {1140, "close"},
                                              {1180, Key(vk::Return)}},  // yes, quit
                                         int frames = 1240) {
    std::ostringstream script;
    auto at = [&](int frame, const std::string& command) { script << frame << ' ' << command << '\n'; };
    const std::string enter = Key(vk::Return);
    at(340, "clickon b_mainmenu_startgame");
    at(380, "clickon b_choosedif_easy");
    at(420, enter);            // level map: into level 1
    at(660, Key(vk::Escape));  // leave the game ...
    at(700, enter);            // ... yes: the score counts up
    // The first Enter ends the count-up or goes on; the second goes on at the
    // latest (and does nothing on the country screen while the edit is empty).
    at(800, enter);
    at(840, enter);
    at(880, "text Narnia");
    at(900, enter);  // on to the question
    // Each screen takes about 45 frames to go and come; a key before then is
    // ignored by the guarded buttons.
    at(980, enter);  // yes, send it
    for (const auto& [frame, command] : afterYes) at(frame, command);
    const fs::path file = game_.Dir() / "script.txt";
    std::ofstream(file, std::ios::binary) << script.str();
    return RunGame({"--headless", "--log-states", "--dir", game_.Dir().string(), "--frames", std::to_string(frames),
                    "--script", file.string()});
  }

  // The run went through every score screen, and the game's own easy table
  // starts with Ann (returned: her score there).
  std::string CheckGameSide(const testing_support::RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(InOrder(ScreenStates(run.output),
                        {kPlaying, kExitToMenu, kYourScore, kYourCountry, kSendScore, kHighScores, kMainMenu}))
        << run.output;
    EXPECT_EQ(run.output.find("Can't connect"), std::string::npos) << run.output;
    persist::SavedSettings saved;
    const auto report = persist::LoadConfig(game_.Dir() / "Config.cfg", saved);
    EXPECT_TRUE(report.found);
    EXPECT_EQ(saved.HighScores[0][0].Name, "Ann");
    EXPECT_EQ(saved.HighScores[0][1].Name, "Anonymous");
    EXPECT_EQ(saved.Country, "Narnia");
    return saved.HighScores[0][0].Score;
  }

  std::string server_;
  testing_support::TempDir scratch_;
  GameCopy game_;
  std::unique_ptr<scoreserver::ScoreStore> store_;
  std::unique_ptr<scoreserver::ScoreService> service_;
  std::unique_ptr<scoreserver::HttpFront> front_;
};

// Pixels of the rectangle that differ between two screenshots.
int Differs(const Screenshot& a, const Screenshot& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

}  // namespace

TEST_F(ScoreEndToEnd, ALeftGameIsCountedUpSentAndEntered) {
  const auto run = PlayAndSend();
  const std::string score = CheckGameSide(run);

  // The server has the same entry, on the easy table and nowhere else.
  const auto rows = store_->Top(0, 10);
  ASSERT_EQ(rows.size(), 1u) << run.output;
  EXPECT_EQ(rows[0].name, "Ann");
  EXPECT_EQ(std::to_string(rows[0].score), score);
  EXPECT_EQ(rows[0].country, "Narnia");
  EXPECT_TRUE(store_->Top(1, 10).empty());
  EXPECT_TRUE(store_->Top(2, 10).empty());
  // The view button opens the server's page of the table on screen.
  EXPECT_NE(run.output.find("would open " + server_ + "/cgi/version.pl?prg=Drainfall&show&type=0"), std::string::npos)
      << run.output;
}

TEST_F(ScoreEndToEnd, WithNobodyListeningTheGameGoesOnWithoutAWord) {
  std::ofstream(game_.Dir() / "score_server.ini")
      << "server=http://127.0.0.1:" << testing_support::LoopbackHttpServer::ClosedPort() << "\nkey=Z\n";
  CheckGameSide(PlayAndSend());
  EXPECT_TRUE(store_->Top(0, 10).empty());
}

// A server that takes the request and never answers: the question stays on
// screen and keeps drawing ("Sending...", the cursor follows the mouse) until
// the time-out, then the game goes on to the table as it always did.
TEST_F(ScoreEndToEnd, ASilentServerFreezesNothingAndChangesNothing) {
  testing_support::LoopbackHttpServer silent;
  testing_support::CannedReply never;
  never.silent = true;
  silent.Serve("/cgi/version.pl?version&prg=Drainfall", never);
  std::ofstream(game_.Dir() / "score_server.ini") << "server=" << silent.Url("") << "\nkey=Z\n";
  const fs::path asked = game_.Dir() / "asked.png", sending1 = game_.Dir() / "sending1.png",
                 sending2 = game_.Dir() / "sending2.png";
  // Yes is released on frame 981; from then on each headless frame gives the
  // worker a quarter of a second, so the 4 s time-out spans about 16 frames.
  const auto run = PlayAndSend({{975, "shot " + asked.string()},
                                {983, "move 120 450"},
                                {984, "shot " + sending1.string()},
                                {987, "move 640 120"},
                                {988, "shot " + sending2.string()}},
                               1200);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kYourCountry, kSendScore, kHighScores})) << run.output;
  EXPECT_EQ(run.output.find("Can't connect"), std::string::npos) << run.output;
  EXPECT_EQ(silent.RequestedPaths(), std::vector<std::string>{"/cgi/version.pl?version&prg=Drainfall"});

  // While it waited, frames were drawn: "Sending..." under the question, and
  // the cursor where the mouse went.
  const Screenshot a(asked), s1(sending1), s2(sending2);
  ASSERT_TRUE(a.ok() && s1.ok() && s2.ok());
  EXPECT_GT(Differs(s1, a, 200, 290, 400, 30), 50);  // the "Sending..." line
  EXPECT_GT(Differs(s2, s1, 110, 440, 40, 40), 20);  // the cursor left (120, 450)
  EXPECT_GT(Differs(s2, s1, 630, 110, 40, 40), 20);  // and came to (640, 120)
}

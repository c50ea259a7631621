/*
 * Checks the server clock reader and the online probe against a real content server process that
 * serves a temporary folder. The fixture ties the parts together: the HTTP client hands its
 * completions to a queue, and the tests run that queue until no request is pending. Replies are
 * plain files written below the folder, and the reward server address is passed through the shared
 * Settings object. Each test therefore sets its addresses before asking and the fixture resets the
 * settings at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gift_system/utils/ConnectionChecker.h"
#include "gift_system/utils/DateServer.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/events/Event.h"
#include "platform/net/CompletionQueue.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"

using gift_system::utils::ConnectionChecker;
using gift_system::utils::DateServer;
using platform::Settings;
namespace fs = std::filesystem;

namespace {

constexpr long long DAY_SECONDS = 86400;

// Gives every test its own folder and server, and offers askTime and probe, which each send a
// request and wait for the outcome.
class ServerTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the X characters in place with the
        // unique name.
        char pattern[] = "/tmp/zz-gifts-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::ofstream(root_ / "index.html") << "<html>hello</html>";
        std::ofstream(root_ / "empty.html");
        start(0);
    }
    void TearDown() override {
        server_.stop();
        Settings::current().reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Also used in the middle of a test to change the clock offset. The address is stored again
    // because the server has been restarted.
    void start(long long clockOffset) {
        server_.stop();
        platform::ContentServerProcess::Options options;
        options.root = root_.string();
        options.clockOffsetSeconds = clockOffset;
        ASSERT_TRUE(server_.start(options));
        Settings::current().set(Settings::REWARD_SERVER, server_.address());
    }
    // A reply file under a base of its own, served as the server-time path.
    std::string baseAnswering(const std::string& name, const std::string& body) {
        fs::create_directories(root_ / name / "dailyreward");
        std::ofstream(root_ / name / "dailyreward" / "date_timestamp.php", std::ios::binary) << body;
        return server_.url("/" + name);
    }
    // A loopback address that nothing listens on.
    static std::string closedAddress() {
        // Starting a server and stopping it again yields an address whose port was usable a moment
        // ago and has now been released.
        platform::ContentServerProcess gone;
        if (!gone.start({})) return "http://127.0.0.1:9";
        auto address = gone.address();
        gone.stop();
        return address;
    }
    // Runs the client until every request has been delivered or dropped.
    void settle() { ASSERT_TRUE(queue_.runUntil([&] { return client_.pending() == 0; })); }

    // Returns an empty optional when the callback never ran, which is how a failed request differs
    // from an answer of 0.
    std::optional<double> askTime() {
        std::optional<double> answer;
        int calls = 0;
        auto server = platform::make<DateServer>(&client_);
        server->getData([&](double seconds) {
            answer = seconds;
            ++calls;
        });
        settle();
        // Runs whatever is still queued after the last request has finished, so that a second
        // answer would be counted before the check below.
        queue_.drain();
        EXPECT_LE(calls, 1);
        return answer;
    }

    // Listens for both outcomes and returns the event types in the order heard, so a double report
    // shows up as well as a wrong one.
    std::vector<std::string> probe(const std::string& address) {
        std::vector<std::string> heard;
        auto checker = platform::make<ConnectionChecker>(&client_, address);
        for (auto type : {ConnectionChecker::EVENT_SUCCESS, ConnectionChecker::EVENT_ERROR})
            checker->addEventListener(type, [&heard](platform::Event& e) { heard.push_back(e.type()); });
        checker->check();
        settle();
        queue_.drain();
        return heard;
    }

    fs::path root_;
    platform::ContentServerProcess server_;
    // Must stay above the client, which takes its executor at construction. Members are destroyed
    // in reverse order, so the client also goes before the queue.
    platform::CompletionQueue queue_;
    platform::HttpClient client_{queue_.executor()};
};

// The base is used as given, so an https reward server keeps the client's certificate checks.
TEST_F(ServerTimeTest, Address_IsTheRewardServerFollowedByTheTimePath) {
    Settings::current().set(Settings::REWARD_SERVER, "https://rewards.example");
    EXPECT_EQ(DateServer::address(), "https://rewards.example/dailyreward/date_timestamp.php");
}

TEST_F(ServerTimeTest, ServerTime_AnswersTheServerClock_EvenWhenTheCallerLetsGo) {
    const auto before = static_cast<double>(std::time(nullptr));
    auto now = askTime();
    ASSERT_TRUE(now.has_value());
    // The margins of 2 seconds down and 5 up allow for rounding to whole seconds and for the time
    // the request takes.
    EXPECT_GE(*now, before - 2);
    EXPECT_LE(*now, before + 5);

    // The content server's clock moved a day ahead.
    start(DAY_SECONDS);
    auto ahead = askTime();
    ASSERT_TRUE(ahead.has_value());
    EXPECT_GE(*ahead, before + DAY_SECONDS - 2);
    EXPECT_LE(*ahead, before + DAY_SECONDS + 5);
}

TEST_F(ServerTimeTest, ServerTime_ReadsTheReplyTextAsANumber) {
    struct Case {
        const char* name;
        std::string body;
        double seconds;  // NaN: not a number
    };
    // Surrounding blanks are ignored and an empty body reads as 0, so an empty reply still counts
    // as an answer. Text that is no number arrives as NaN and is delivered too.
    const std::vector<Case> cases = {
        {"plain", "86400", 86400},
        {"spaced", " 86400 \n", 86400},
        {"empty", "", 0},
        {"words", "soon", std::nan("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::current().set(Settings::REWARD_SERVER, baseAnswering(c.name, c.body));
        auto answer = askTime();
        ASSERT_TRUE(answer.has_value());
        // NaN is unequal to everything, itself included, so it needs its own check.
        if (std::isnan(c.seconds)) {
            EXPECT_TRUE(std::isnan(*answer));
        } else {
            EXPECT_EQ(*answer, c.seconds);
        }
    }
}

TEST_F(ServerTimeTest, ServerTime_NeverAnswersAFailedRequest) {
    // One base refuses the connection and the other is a live server without the file. Both must
    // leave the callback uncalled.
    const std::vector<std::string> bases = {
        closedAddress(),
        server_.url("/nowhere"),
    };
    for (const auto& base : bases) {
        SCOPED_TRACE(base);
        Settings::current().set(Settings::REWARD_SERVER, base);
        EXPECT_FALSE(askTime().has_value());
    }
}

TEST_F(ServerTimeTest, Probe_IsOnlineForAnyNonEmptyBody_AndOfflineOtherwise) {
    struct Case {
        const char* name;
        std::string address;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {"a page with content", server_.url("/index.html"), "success"},
        {"an empty page", server_.url("/empty.html"), "error"},
        {"a closed port", closedAddress(), "error"},
        {"a missing page", server_.url("/missing.html"), "error"},
        {"no address", "", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A checker built without an address reads this setting, so it is cleared to keep a
        // configured page out of this case.
        if (c.address.empty()) Settings::current().set(Settings::GIFT_PROBE_PAGE, "");
        EXPECT_EQ(probe(c.address), (std::vector<std::string>{c.heard}));
    }
}

TEST_F(ServerTimeTest, Probe_ReadsItsAddressFromTheProbeSetting_AndAnswersOnce) {
    Settings::current().set(Settings::GIFT_PROBE_PAGE, server_.url("/index.html"));
    std::vector<std::string> heard;
    auto checker = platform::make<ConnectionChecker>(&client_);
    EXPECT_EQ(checker->address(), server_.url("/index.html"));
    EXPECT_EQ(checker->checkText(), "");
    checker->addEventListener(ConnectionChecker::EVENT_SUCCESS,
                              [&heard](platform::Event& e) { heard.push_back(e.type()); });
    // Two checks are started before any reply is handled and a third after the first success.
    // Together they may raise only one event.
    checker->check();
    checker->check();
    settle();
    queue_.drain();
    checker->check();
    settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
}

}  // namespace

// Ending a run while network requests are still in flight: the modules end before the runtime's
// services, and nothing they started outlives them (the sanitizer build checks the memory).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentClass.h"
#include "gift_system/Gifts_Manager.h"
#include "platform/core/Settings.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "support/GameHarness.h"

// Checks shutdown at two levels. Two tests run the game in-process through the harness, get a
// request pending (a gift probe on a slow page, or a server time request held back), then end the
// run and look at what is left: the gift manager through a weak pointer, the requests through the
// shared client's pending count. The last test spawns the built executable against the same kind
// of slow page and judges it by its exit status and its error output.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::Settings;

// A server whose test routes give a probe page that answers only after half a minute.
struct SlowServer {
    platform::ContentServerProcess process;
    bool start() {
        platform::ContentServerProcess::Options o;
        o.testRoutes = true;
        return process.start(o);
    }
    [[nodiscard]] std::string slowPage() const { return process.url("/__test/slow?ms=30000"); }
};

TEST(ExitOrder, ModulesEndBeforeTheServicesWithTheProbeInFlight) {
    // Declared before the game, so it is destroyed after it and the page stays unanswered during
    // the whole exit.
    SlowServer slow;
    ASSERT_TRUE(slow.start());
    support::GameHarness::Options o;
    o.gifts = true;
    o.settings = {{Settings::GIFT_PROBE_PAGE, slow.slowPage()}};
    support::GameHarness game(o);
    game.frames(3);
    // A weak pointer, since a shared one held here would itself keep the manager alive past the
    // exit.
    std::weak_ptr<gift_system::Gifts_Manager> gifts = DocumentClass::myGifts;
    ASSERT_FALSE(gifts.expired());
    ASSERT_FALSE(gifts.lock()->internetConnection()) << "the probe is still out";
    ASSERT_GT(platform::HttpClient::shared().pending(), 0u);

    game.exitAsTheGameDoes();
    EXPECT_TRUE(gifts.expired()) << "the gift system ended with the run";
    EXPECT_EQ(DocumentClass::myGifts, nullptr);
    EXPECT_EQ(platform::HttpClient::shared().pending(), 0u) << "no request outlives its owner";
}

TEST(ExitOrder, ModulesEndBeforeTheServicesWithATimeRequestInFlight) {
    support::GameHarness::Options o;
    o.gifts = true;
    support::GameHarness game(o);
    ASSERT_TRUE(game.loadGifts());
    std::weak_ptr<gift_system::Gifts_Manager> gifts = DocumentClass::myGifts;
    // Held before the request is made, so that no answer can empty the pending count ahead of the
    // exit.
    ASSERT_TRUE(game.holdServerTime(true));
    gifts.lock()->showAwardPanel("styling");
    gifts.lock()->getTimeLeft();
    game.frames(2);
    ASSERT_GT(platform::HttpClient::shared().pending(), 0u);

    game.exitAsTheGameDoes();
    EXPECT_TRUE(gifts.expired());
    EXPECT_EQ(platform::HttpClient::shared().pending(), 0u);
    EXPECT_TRUE(game.holdServerTime(false));
}

// The executable itself, as a short script run ends: it must leave cleanly while its probe waits.
TEST(ExitOrder, TheGameExitsCleanlyWithinItsFirstFramesWhileItsProbeWaits) {
    SlowServer slow;
    ASSERT_TRUE(slow.start());
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/zz-exit-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // The inner block closes the stream, so the settings are on disk before the child reads them.
    const fs::path folder = pattern;
    {
        std::ofstream settings(folder / "settings.json");
        settings << "{\"server\": \"" << slow.process.address() << "\", \"giftProbePage\": \"" << slow.slowPage()
                 << "\"}";
    }
    std::error_code ec;
    // The game is looked for in the folder of the running test binary, whatever the working
    // directory.
    const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "zuvella-zevez";
    ASSERT_TRUE(fs::exists(game)) << game;
    std::vector<std::string> args{game.string(),    "--headless",     "--quiet", "--frames", "3",
                                  "--data-dir",     (folder / "data").string(), "--settings",
                                  (folder / "settings.json").string()};
    // These pointers lead into the strings of args, which must not change or go away before the
    // spawn; the list ends with a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errors = (folder / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 means the child was started.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    // A child killed by a signal fails WIFEXITED, and its error output becomes the failure
    // message.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    EXPECT_EQ(text.str().find("Sanitizer"), std::string::npos) << text.str();
    fs::remove_all(folder, ec);
}

}  // namespace

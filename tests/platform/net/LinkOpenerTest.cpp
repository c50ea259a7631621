/*
 * Checks which links an opener accepts and what the desktop opener hands to the system. Recording
 * openers, injected spawn functions and captured log text stand in for a browser, so no program is
 * started. The last test swaps the process-wide opener and puts the default back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/DesktopLinkOpener.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/RecordingLinkOpener.h"

using namespace platform;

namespace {

TEST(LinkOpener, AcceptsOnlyWellFormedHttpHttpsAndMarketLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // Covers scheme case, an id that is not the first parameter, a missing or empty id, a missing
    // host and control characters. The string of length 22 is 20 characters of URL, a NUL and an
    // x; the explicit length keeps the NUL from cutting it short to an acceptable link.
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://example.com/games?x=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://user@example.com:8443/p", true},
        {"market://details?id=com.example.game", true},
        {"market://details?ref=x&id=com.example.game", true},
        {"market://search?q=games", false},
        {"market://details?id=", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com/", false},
        {"", false},
        {"example.com", false},
        {"http:example.com", false},
        {"http://", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
    };
    RecordingLinkOpener opener;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Created afresh per case, so a refusal logged for one link cannot count for the next.
        LogCapture log;
        EXPECT_EQ(opener.open(c.url), c.accepted);
        EXPECT_EQ(log.contains("refused"), !c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    // Accepted links are recorded in order and unchanged, capitals included; refused ones leave no
    // trace.
    EXPECT_EQ(opener.opened(), expected);
}

TEST(DesktopLinkOpener, RunsXdgOpenWithAnArgumentVector_MappingMarketLinksToTheStorePage) {
    struct Case {
        std::string url;
        std::string handedOn;
    };
    // The $(reboot) text passes through untouched because it is one argument, not a shell command.
    // For market links the id ends at the next ampersand, so com.ex&ample;x becomes com.ex; quotes
    // are escaped to %27 and %22, while an existing %2F is not escaped twice.
    const Case cases[] = {
        {"https://example.com/?a=1&b=$(reboot)", "https://example.com/?a=1&b=$(reboot)"},
        {"market://details?id=com.example.game", "https://play.google.com/store/apps/details?id=com.example.game"},
        {"market://details?id=com.ex&ample;x", "https://play.google.com/store/apps/details?id=com.ex"},
        {"market://details?id=a%2Fb'\"", "https://play.google.com/store/apps/details?id=a%2Fb%27%22"},
    };
    std::vector<std::vector<std::string>> spawned;
    // Records the arguments and claims success, so nothing is launched.
    DesktopLinkOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        spawned.clear();
        EXPECT_TRUE(opener.open(c.url));
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.handedOn}));
    }
}

TEST(DesktopLinkOpener, RefusedLinksNeverSpawn_AndASpawnFailureIsReported) {
    int spawns = 0;
    DesktopLinkOpener refusing([&](const std::vector<std::string>&) {
        ++spawns;
        return false;
    });
    EXPECT_FALSE(refusing.open("javascript:alert(1)"));
    // The link is refused before the spawn function is reached; the count rises only with the
    // valid link below.
    EXPECT_EQ(spawns, 0);
    LogCapture log;
    EXPECT_FALSE(refusing.open("https://example.com/"));
    EXPECT_EQ(spawns, 1);
    EXPECT_TRUE(log.contains("could not start xdg-open"));
}

TEST(LinkOpener, CurrentOpener_DefaultsToDesktop_AndTestsCanInstallARecorder) {
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&LinkOpener::current()), nullptr);
    auto recorder = std::make_shared<RecordingLinkOpener>();
    LinkOpener::setCurrent(recorder);
    EXPECT_TRUE(LinkOpener::current().open("https://example.com/"));
    EXPECT_EQ(recorder->opened(), (std::vector<std::string>{"https://example.com/"}));
    // Null brings back the desktop opener. The setting is shared by the whole process, so later
    // tests would otherwise still use the recorder.
    LinkOpener::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&LinkOpener::current()), nullptr);
}

}  // namespace

/*
 * Drives the network facade against a content server on the loopback address, running each test
 * once with the platform's connection monitor and once without it. Two clocks are in play: answers
 * arrive in real time, while retries and probes wait on the host's virtual clock, which moves only
 * when a test steps or advances it. Tests therefore pump frames until something has happened, and
 * advance the clock only when a wait should run out. The controller, the timers, the settings and
 * the HTTP client's offline switch are shared by the whole process, so setup and teardown both put
 * them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/ContentServerProcess.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLMonitor.h"
#include "trelk/force/NetworkController.h"
#include "trelk/force/Timekeeper.h"

using namespace trelk::force;
using platform::Function;
using platform::HttpClient;
using platform::List;
using platform::Value;
namespace fs = std::filesystem;

namespace {

platform::Options headless() {
    platform::Options o;
    o.headless = true;
    o.quiet = true;
    o.dataDir = "/tmp/zz-force-net";
    return o;
}

// Runs against the loopback content server, with the platform's monitor present or absent.
class NetworkControllerTest : public ::testing::TestWithParam<bool> {
protected:
    // The order matters. The files exist before the server starts, the server's address is known
    // only once it runs, and monitor support is chosen before a test calls summon(), which is when
    // a controller gets its monitor or logs that there is none.
    void SetUp() override {
        char pattern[] = "/tmp/zz-force-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        std::ofstream(root_ / "good.xml") << "<config>\n  <item id=\"1\"/>\n</config>";
        std::ofstream(root_ / "bad.xml") << "this is <not xml";
        std::ofstream(root_ / "pic.gif") << "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
        // The image is 4 pixels wide, which the picture test checks after decoding it.
        platform::BitmapData square(4, 4, false, 0xFF3366CC);
        const auto png = square.encodePng();
        std::ofstream(root_ / "pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                  static_cast<std::streamsize>(png.size()));
        platform::ContentServerProcess::Options options;
        options.root = root_.string();
        ASSERT_TRUE(server_.start(options));

        Timekeeper::reset();
        NetworkController::shutdown();
        platform::Settings::current().setServer(server_.address());
        platform::URLMonitor::setPlatformSupported(monitorPresent());
        HttpClient::shared().setOffline(false);
        host_.stepFrame();
    }
    // The controller and its timers go first, while the server is still up, so that no retry or
    // probe is left over for the next test. Monitor support goes back to true because the last run
    // may have switched it off.
    void TearDown() override {
        NetworkController::shutdown();
        Timekeeper::reset();
        HttpClient::shared().setOffline(false);
        platform::URLMonitor::setPlatformSupported(true);
        platform::Settings::current().reset();
        server_.stop();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    [[nodiscard]] bool monitorPresent() const { return GetParam(); }

    // Runs frames on the frozen virtual clock until done() holds: network answers arrive in
    // real time, the frame clock sees no time pass.
    bool pumpUntil(const std::function<bool()>& done) {
        // The limit is in real time because the virtual clock stands still here. After five
        // seconds the helper answers false, so a missing answer fails the test instead of hanging
        // it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            host_.runtime().runFrame();
            std::this_thread::yield();
        }
        return true;
    }
    // Until every request started so far has been answered (a monitor's check waiting for its
    // next round counts as none).
    bool settle() {
        // Use this when a request is expected to fail or to have no visible effect, so there is no
        // result to wait for.
        return pumpUntil([] { return HttpClient::shared().pending() == 0; });
    }
    bool connect() {
        return pumpUntil([] { return NetworkController::status(); });
    }

    // Both targets are captured by reference and must outlive the listener. `got` keeps the
    // arguments of the latest call only.
    Function counter(int& calls, List* got = nullptr) {
        return [&calls, got](const List& args) {
            ++calls;
            if (got) *got = args;
            return Value();
        };
    }

    fs::path root_;
    platform::ContentServerProcess server_;
    platform::HeadlessHost host_{headless()};
    // Only the address of this member matters: it serves as the key under which the facade files
    // this test's listeners.
    const int owner_ = 0;
    const void* key_ = &owner_;
};

TEST_P(NetworkControllerTest, TheFacade_CannotBeConstructed) {
    try {
        NetworkController refused;
        // FAIL() returns from the test, so reaching this line cannot be mistaken for the expected
        // exception.
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), NetworkController::CANNOT_INSTANTIATE);
    }
}

TEST_P(NetworkControllerTest, AtConnection_WaitsForTheFirstConnect_ThenRunsAtOnce) {
    platform::LogCapture log;
    NetworkController::summon();
    EXPECT_EQ(NetworkController::control()->netMonitor() != nullptr, monitorPresent());
    EXPECT_EQ(log.count(BaseNetworkController::MONITOR_MISSING), monitorPresent() ? 0 : 1);
    EXPECT_FALSE(NetworkController::status());

    int calls = 0;
    List got;
    // Nothing runs yet: the 0 is the position in the owner's list, and the arguments are held
    // until the connection comes.
    EXPECT_EQ(NetworkController::atConnection(key_, counter(calls, &got), {1, "two"}), 0);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(got, (List{1, "two"}));
    EXPECT_TRUE(NetworkController::status());

    // With the connection up, the callback runs inside the call, taking the count from 1 to 2. It
    // is not added to the list, which still has one entry below.
    EXPECT_EQ(NetworkController::atConnection(key_, counter(calls)), 0);
    EXPECT_EQ(calls, 2);
    // The fired listener stays in its owner's list.
    EXPECT_EQ(NetworkController::listenersOf(key_).size(), 1u);
    // Six seconds cover another probe round without a monitor. Finding the network still there
    // must not fire the old listener again.
    host_.advance(6000);
    settle();
    EXPECT_EQ(calls, 2);
}

TEST_P(NetworkControllerTest, Offline_DownloadsFailAtOnceUnderAMonitor_WaitingWorkRunsOnceTheNetworkIsBack) {
    HttpClient::shared().setOffline(true);
    NetworkController::summon();
    auto base = NetworkController::control();
    int disconnects = 0;
    base->addDisconnectionListener([&disconnects] { ++disconnects; });
    int work = 0;
    NetworkController::atConnection(key_, counter(work));
    // A monitor reports the missing network as a disconnection even before any connection was
    // made. Without one, a failed probe raises a disconnection only if the status was connected
    // before.
    if (monitorPresent()) {
        ASSERT_TRUE(pumpUntil([&] { return disconnects == 1; }));
        platform::LogCapture log;
        int failed = 0;
        List failArgs;
        const std::string url = server_.url("/good.xml");
        // The failure callback runs before loadXML returns, with the failure parameters {7}, and
        // the null result says that no load was started.
        EXPECT_EQ(base->loadXML(url, nullptr, counter(failed, &failArgs), {}, {7}), nullptr);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(failArgs, (List{7}));
        EXPECT_TRUE(log.contains("### XML Load Error:IO error @:" + url + " \?\?>"));
        EXPECT_EQ(base->loadData(server_.url("/pic.png"), nullptr, counter(failed), {}, {}), nullptr);
        EXPECT_EQ(failed, 2);
    } else {
        ASSERT_TRUE(settle());
        host_.advance(5100);  // the next probe fails too: still offline, nothing raised
        ASSERT_TRUE(settle());
        EXPECT_EQ(disconnects, 0);
    }
    EXPECT_FALSE(NetworkController::status());
    EXPECT_EQ(work, 0);

    HttpClient::shared().setOffline(false);
    if (monitorPresent()) {
        base->netMonitor()->stop();  // a restart checks at once instead of after its interval
        base->netMonitor()->start();
    } else {
        host_.advance(5100);
    }
    ASSERT_TRUE(pumpUntil([&] { return work == 1; }));
    EXPECT_TRUE(NetworkController::status());

    // Now that the controller has been online, the next failed probe is a real change, so the
    // disconnection that was not raised earlier is raised once.
    if (!monitorPresent()) {
        HttpClient::shared().setOffline(true);
        host_.advance(5100);
        ASSERT_TRUE(settle());
        EXPECT_EQ(disconnects, 1);
        EXPECT_FALSE(NetworkController::status());
    }
}

TEST_P(NetworkControllerTest, KeyedListeners_AreRemovedByPosition_OrAllUnregisteredWithTheListKept) {
    NetworkController::summon();
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(NetworkController::addConnectionListener(key_, [&a] { ++a; }), 0);
    EXPECT_EQ(NetworkController::addConnectionListener(key_, [&b] { ++b; }), 1);
    EXPECT_EQ(NetworkController::addConnectionListener(key_, [&c] { ++c; }), 2);
    // Positions outside the list are ignored, so all three listeners remain.
    NetworkController::removeConnectionListenerAt(key_, 7);
    NetworkController::removeConnectionListenerAt(key_, -1);
    EXPECT_EQ(NetworkController::listenersOf(key_).size(), 3u);
    // Removal by position also unregisters the listener, which is why `a` stays at 0 after the
    // connection. The later entries move down one place.
    NetworkController::removeConnectionListenerAt(key_, 0);
    EXPECT_EQ(NetworkController::listenersOf(key_).size(), 2u);
    ASSERT_TRUE(connect());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);

    NetworkController::removeAllConnectionListeners(key_);
    EXPECT_EQ(NetworkController::listenersOf(key_).size(), 2u);
    // The owner's list keeps its two entries, but the controller no longer holds any connect
    // listener that could fire.
    EXPECT_EQ(NetworkController::control()->listenerCount(BaseNetworkController::EVENT_CONNECT), 0u);
}

TEST_P(NetworkControllerTest, ForceLoadXML_DeliversTheParsedDocument) {
    NetworkController::summon();
    std::string rootName;
    int items = 0;
    // Called before there is a connection, so the load has to wait for it. The handler writes to
    // locals by reference, which is why the test pumps until the name is filled in.
    NetworkController::forceLoadXML(key_, server_.url("/good.xml"),
                                    [&](const platform::XmlDocument& doc, const List& params) {
                                        rootName = doc.root().name();
                                        // The line breaks around <item> in the file do not count
                                        // as children, so the result is 1.
                                        items = static_cast<int>(doc.root().children().size());
                                        EXPECT_TRUE(params.empty());
                                    });
    ASSERT_TRUE(pumpUntil([&] { return !rootName.empty(); }));
    EXPECT_EQ(rootName, "config");
    EXPECT_EQ(items, 1);
}

TEST_P(NetworkControllerTest, ForceLoadXML_RetriesAnUnparsableDocument_TheWaitDoublingFrom250Ms) {
    platform::LogCapture log;
    NetworkController::summon();
    // Connecting first keeps the wait for the network out of the measured gaps.
    ASSERT_TRUE(connect());
    bool delivered = false;
    NetworkController::forceLoadXML(key_, server_.url("/bad.xml"),
                                    [&](const platform::XmlDocument&, const List&) { delivered = true; });
    std::vector<std::int64_t> failures;
    // Each failed attempt logs one parse error, so the log count serves as the attempt counter.
    auto seen = [&] { return static_cast<std::size_t>(log.count(BaseNetworkController::XML_PARSE_ERROR)); };
    ASSERT_TRUE(pumpUntil([&] { return seen() == 1; }));
    failures.push_back(host_.now());
    // Four waits of 250, 500, 1000 and 2000 ms add up to 3750, well inside the 10000 ms limit that
    // stops the loop if retries cease.
    while (failures.size() < 5 && host_.now() < 10000) {
        host_.stepFrame();
        // The answer is awaited before the clock moves on, so a failure is stamped with the frame
        // in which its retry was sent.
        ASSERT_TRUE(settle());
        if (seen() > failures.size()) failures.push_back(host_.now());
    }
    ASSERT_EQ(failures.size(), 5u);
    const double frame = 1000.0 / 30;
    for (std::size_t i = 1; i < failures.size(); ++i) {
        // For the third retry the wait is 250 * 4 = 1000 ms. A timer fires on the first frame past
        // its period, so the gap is more than 1000 and at most one frame of 33.3 ms longer, with 1
        // ms for rounding to whole milliseconds.
        const double wait = 250.0 * (1 << (i - 1));
        const double gap = static_cast<double>(failures[i] - failures[i - 1]);
        EXPECT_GT(gap, wait) << "retry " << i;
        EXPECT_LE(gap, wait + frame + 1) << "retry " << i;
    }
    EXPECT_FALSE(delivered);
    EXPECT_GE(log.count("### XML Load Error:IO error @:" + server_.url("/bad.xml") + " \?\?>[ErrorEvent type=\"XML is corrupt :)\"]"), 5);
}

TEST_P(NetworkControllerTest, LoadDataAtConnection_DecodesPngOrJpegOnly) {
    NetworkController::summon();
    struct Case {
        const char* path;
        int completes, fails;
    };
    // The GIF arrives but is not decoded: neither callback runs, and the log line is the only sign
    // of it. A missing file is a failed load and runs the failure callback.
    const Case cases[] = {{"/pic.png", 1, 0}, {"/pic.gif", 0, 0}, {"/missing.png", 0, 1}};
    for (const auto& c : cases) {
        // A capture for each case keeps an earlier "not decoded" line from ending the wait of a
        // later one.
        platform::LogCapture log;
        int completes = 0, fails = 0;
        List got, failArgs;
        NetworkController::loadDataAtConnection(key_, server_.url(c.path), counter(completes, &got),
                                                counter(fails, &failArgs), {"extra"}, {"why"});
        ASSERT_TRUE(pumpUntil([&] {
            return completes + fails > 0 || log.contains(BaseNetworkController::PICTURE_NOT_DECODED);
        })) << c.path;
        EXPECT_EQ(completes, c.completes) << c.path;
        EXPECT_EQ(fails, c.fails) << c.path;
        EXPECT_EQ(log.contains(BaseNetworkController::PICTURE_NOT_DECODED), c.completes + c.fails == 0) << c.path;
        if (completes) {
            // The decoded bitmap is put in front of the caller's own arguments, so "extra" comes
            // second.
            ASSERT_EQ(got.size(), 2u);
            auto bitmap = got[0].as<platform::Bitmap>();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->bitmapData()->width(), 4);
            EXPECT_EQ(got[1], Value("extra"));
        }
        if (fails) {
            EXPECT_EQ(failArgs, (List{"why"}));
        }
    }
}

TEST_P(NetworkControllerTest, ASecondSummon_StartsAfresh_WhileTheOldControllerKeepsServingItsListeners) {
    // Offline from the start, so the first controller cannot connect before it has been replaced.
    HttpClient::shared().setOffline(true);
    NetworkController::summon();
    auto old = NetworkController::control();
    int work = 0;
    NetworkController::atConnection(key_, counter(work));
    NetworkController::summon();
    EXPECT_NE(NetworkController::control(), old);
    // The facade's lists begin empty again, although the listener is still registered with the old
    // controller.
    EXPECT_TRUE(NetworkController::listenersOf(key_).empty());

    HttpClient::shared().setOffline(false);
    if (monitorPresent()) {
        // Frames run until the old monitor is going and a request is in flight. The restart then
        // makes it check again at once, with the network back.
        ASSERT_TRUE(pumpUntil([&] { return old->netMonitor()->running() && HttpClient::shared().pending() > 0; }));
        old->netMonitor()->stop();
        old->netMonitor()->start();
    } else {
        host_.advance(5100);
    }
    ASSERT_TRUE(pumpUntil([&] { return work == 1; }));
}

// The names appear in the test output in place of the bare indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Monitor, NetworkControllerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "MonitorPresent" : "MonitorAbsent"; });

}  // namespace

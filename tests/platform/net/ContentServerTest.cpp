/*
 * Runs the content server as a process of its own on a temporary folder and talks to it over plain
 * sockets. The fixture creates the folder and its files, each test starts the server with the
 * options it needs, and the teardown stops it before the files go. The requests are written by
 * hand, so odd paths arrive exactly as typed. Covered are files and their types, paths that leave
 * the root, the adjustable clock, the second folder of pictures, and starting and stopping.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/net/ContentServerProcess.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A status of 0 means that no complete HTTP reply came, for instance because the connection was
// refused.
struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
};

// Sends a request line exactly as written (no client-side path clean-up) and reads the reply.
RawReply raw(int port, const std::string& method, const std::string& target) {
    RawReply reply;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return reply;
    }
    // The zero length tells the server that no body follows, so a POST is complete with its
    // headers.
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string all;
    char buf[4096];
    // Reads until the other side closes, so it depends on the server ending the connection after
    // each reply. A connection kept open would leave this loop waiting.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    std::size_t split = all.find("\r\n\r\n");
    // The start must match and the blank line after the headers must be there; otherwise the
    // status stays 0.
    if (all.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return reply;
    // "HTTP/1.1 " is 9 characters long, and the three digits after it are the code.
    reply.status = std::stoi(all.substr(9, 3));
    reply.head = all.substr(0, split);
    // Skips the 4 characters of the blank line, so the body starts at its first byte.
    reply.body = all.substr(split + 4);
    return reply;
}

class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it created.
        char pattern[] = "/tmp/zz-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        fs::create_directories(base_ / "root" / "sub");
        // Lies directly above the root, where a single ".." that got through would find it.
        std::ofstream(base_ / "secret.txt") << "outside the root";
        // The content repeats the name, so a reply shows which file it came from.
        for (const char* name : {"a.xml", "b.png", "c.jpg", "d.json", "e.txt", "f.html", "g.bin", "sub/h.txt"})
            std::ofstream(base_ / "root" / name) << "content of " << name;
    }
    void TearDown() override {
        server_.stop();
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    void start(long long clockOffset = 0) {
        ContentServerProcess::Options options;
        options.root = (base_ / "root").string();
        options.clockOffsetSeconds = clockOffset;
        ASSERT_TRUE(server_.start(options));
    }
    // The server's own clock, offset included. A body without a number makes stoll throw, which
    // fails the test.
    long long serverSeconds() { return std::stoll(raw(server_.port(), "GET", "/dailyreward/date_timestamp.php").body); }

    fs::path base_;
    ContentServerProcess server_;
};

TEST_F(ContentServerTest, PrintsItsLoopbackAddressFirst) {
    start();
    EXPECT_TRUE(std::regex_match(server_.address(), std::regex("http://127\\.0\\.0\\.1:[0-9]+")));
    EXPECT_GT(server_.port(), 0);
}

TEST_F(ContentServerTest, Root_AnswersABuiltInPageWithoutIndexHtml) {
    start();
    // The fixture writes no index.html, so this page can only come from the server itself.
    RawReply r = raw(server_.port(), "GET", "/");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.head.find("Content-Type: text/html"), std::string::npos);
    EXPECT_NE(r.body.find("<html>"), std::string::npos);
}

TEST_F(ContentServerTest, Files_AreServedWithTheirContentType) {
    start();
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/a.xml", "application/xml"},  {"/b.png", "image/png"},        {"/c.jpg", "image/jpeg"},
        {"/d.json", "application/json"}, {"/e.txt", "text/plain"},       {"/f.html", "text/html"},
        {"/g.bin", "application/octet-stream"}, {"/sub/h.txt", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RawReply r = raw(server_.port(), "GET", c.path);
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.head.find(std::string("Content-Type: ") + c.type), std::string::npos) << r.head;
        // Adding 1 drops the leading slash: "/sub/h.txt" must answer "content of sub/h.txt".
        EXPECT_EQ(r.body, std::string("content of ") + (c.path + 1));
    }
    EXPECT_EQ(raw(server_.port(), "GET", "/nothing.txt").status, 404);
    // HEAD gives the status of the same GET but no body.
    RawReply head = raw(server_.port(), "HEAD", "/e.txt");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
}

TEST_F(ContentServerTest, PathsLeavingTheRoot_AreNotFound) {
    start();
    // The ways up are written plainly, with encoded dots, with an encoded slash and with
    // backslashes; two targets try an absolute path. In the last one a zero byte follows the name
    // of an existing file, so a path cut off there would wrongly be served.
    for (const char* target : {"/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/..%2fsecret.txt",
                               "//etc/passwd", "/%2Fetc%2Fpasswd", "/sub/..\\..\\secret.txt", "/e.txt%00.png"}) {
        SCOPED_TRACE(target);
        RawReply r = raw(server_.port(), "GET", target);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.body.find("outside the root"), std::string::npos);
    }
}

TEST_F(ContentServerTest, Timestamp_IsNowPlusTheClockOffset) {
    for (long long offset : {0LL, 86400LL}) {
        SCOPED_TRACE(offset);
        start(offset);
        // The server reads its clock somewhere between these two readings, so the answer is
        // checked against a range and not one value.
        long long before = static_cast<long long>(std::time(nullptr));
        long long answer = serverSeconds();
        long long after = static_cast<long long>(std::time(nullptr));
        EXPECT_GE(answer, before + offset);
        EXPECT_LE(answer, after + offset);
        // The fixture has one server, which must be stopped before the next offset can start it.
        server_.stop();
    }
}

TEST_F(ContentServerTest, DateV2_IsLocalTimeAsSixZeroPaddedFields) {
    start(86400);
    // The two stamps enclose the date request, so its second must be one of those from before to
    // after.
    long long before = serverSeconds();
    std::string text = raw(server_.port(), "GET", "/dailyreward/date_v2.php").body;
    long long after = serverSeconds();
    ASSERT_TRUE(std::regex_match(text, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{4}"))) << text;
    auto format = [](long long seconds) {
        std::time_t t = static_cast<std::time_t>(seconds);
        std::tm tm{};
        // Uses the time zone of the test process; the check relies on the server being in the same
        // one.
        localtime_r(&t, &tm);
        char buf[64];
        // Months count from 0 and years from 1900 in tm, hence the additions.
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d/%02d/%02d/%04d", tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mday,
                      tm.tm_mon + 1, tm.tm_year + 1900);
        return std::string(buf);
    };
    bool matches = false;
    for (long long s = before; s <= after; ++s) matches = matches || format(s) == text;
    EXPECT_TRUE(matches) << text;
}

TEST_F(ContentServerTest, ClockPost_MovesTheServerTimeWhileRunning) {
    start();
    long long now = serverSeconds();
    RawReply moved = raw(server_.port(), "POST", "/__clock?offset=86400");
    EXPECT_EQ(moved.status, 200);
    // At least a day later than the first reading; time that passed in between may add to it.
    EXPECT_GE(serverSeconds(), now + 86400);
    EXPECT_EQ(raw(server_.port(), "POST", "/__clock?offset=soon").status, 400);
    // The clock is changed by POST alone, and the refusal names the method and not the value.
    EXPECT_EQ(raw(server_.port(), "GET", "/__clock?offset=5").status, 405);
}

TEST_F(ContentServerTest, ClockOffsets_OutsideACenturyEitherWay_AreRefused) {
    start();
    // 3162240000 seconds, counting 366 days for each year. That does not fit in 32 bits, so the
    // first factor is already a long long.
    const long long century = 100LL * 366 * 24 * 60 * 60;
    struct Case {
        std::string offset;
        int status;
    };
    // Both limits belong to the range, and one second beyond is refused. The largest and smallest
    // 64-bit values can be read but lie outside, while the 20-digit number does not even fit.
    // "%2B5" decodes to +5, and an explicit plus sign is accepted.
    const Case cases[] = {
        {"0", 200},
        {"-86400", 200},
        {std::to_string(century), 200},
        {std::to_string(-century), 200},
        {std::to_string(century + 1), 400},
        {std::to_string(-century - 1), 400},
        {"9223372036854775807", 400},
        {"-9223372036854775808", 400},
        {"99999999999999999999", 400},
        {"1e9", 400},
        {"", 400},
        {"%2B5", 200},
    };
    // All cases go to the same running server, so a refused offset leaves it with the last
    // accepted one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(raw(server_.port(), "POST", "/__clock?offset=" + c.offset).status, c.status);
        // Whatever was asked, the time answers stay a number and a four-digit-year date.
        const std::string stamp = raw(server_.port(), "GET", "/dailyreward/date_timestamp.php").body;
        // The minus sign is allowed because a century back lies before 1970, where the stamp is
        // negative.
        EXPECT_TRUE(std::regex_match(stamp, std::regex("-?[0-9]+"))) << stamp;
        const std::string date = raw(server_.port(), "GET", "/dailyreward/date_v2.php").body;
        EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{2}/[0-9]{4}"))) << date;
    }
    server_.stop();
    // The same range holds for the flag: a server is not started with a clock it cannot show.
    ContentServerProcess::Options options;
    options.root = (base_ / "root").string();
    options.clockOffsetSeconds = century + 1;
    // The option is checked at start, so no server comes up that would then refuse its own offset.
    EXPECT_FALSE(server_.start(options));
}

TEST_F(ContentServerTest, FilesMissingInTheRoot_AreServedFromServerPicturesBesideTheExecutable) {
    // A copy of the server in a folder of its own, with its pictures folder beside it.
    const fs::path bin = base_ / "bin";
    fs::create_directories(bin / "served-pictures" / "ads");
    // The server looks for the folder beside its own file, so a copy gives the test a place it can
    // fill freely.
    fs::copy_file(ContentServerProcess::defaultExecutable(), bin / "content-server");
    std::ofstream(bin / "served-pictures" / "ads" / "banner1.png") << "drawn picture";
    // The root has an e.txt as well, so the reply shows which folder is asked first.
    std::ofstream(bin / "served-pictures" / "e.txt") << "second";
    std::ofstream(base_ / "root" / "ads.xml") << "<ads/>";
    ContentServerProcess::Options options;
    options.executable = (bin / "content-server").string();
    options.root = (base_ / "root").string();
    ASSERT_TRUE(server_.start(options));
    RawReply picture = raw(server_.port(), "GET", "/ads/banner1.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, "drawn picture");
    EXPECT_NE(picture.head.find("Content-Type: image/png"), std::string::npos);
    EXPECT_EQ(raw(server_.port(), "GET", "/ads.xml").body, "<ads/>");
    EXPECT_EQ(raw(server_.port(), "GET", "/e.txt").body, "content of e.txt") << "the root comes first";
    EXPECT_EQ(raw(server_.port(), "GET", "/ads/../../secret.txt").status, 404);
    EXPECT_EQ(raw(server_.port(), "GET", "/ads/missing.png").status, 404);
}

TEST_F(ContentServerTest, LargeFiles_AreSentWhole) {
    // Over 3 MB and no round number of blocks, so the reply needs many sends and ends with a
    // partial one.
    const std::string big(3 * 1024 * 1024 + 17, 'z');
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the request.
    std::ofstream(base_ / "root" / "big.bin", std::ios::binary) << big;
    std::ofstream(base_ / "root" / "empty.txt");
    start();
    RawReply r = raw(server_.port(), "GET", "/big.bin");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.head.find("Content-Length: " + std::to_string(big.size())), std::string::npos);
    EXPECT_EQ(r.body.size(), big.size());
    EXPECT_EQ(r.body, big);
    RawReply empty = raw(server_.port(), "GET", "/empty.txt");
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());
}

TEST_F(ContentServerTest, ClockHold_KeepsTimeAnswersUntilReleased) {
    start();
    ASSERT_EQ(raw(server_.port(), "POST", "/__clock?hold=1").status, 200);
    // The request blocks while the clock is held, so it needs its own thread. The port is copied,
    // which keeps that thread away from the server object.
    auto answer = std::async(std::launch::async, [port = server_.port()] {
        return raw(port, "GET", "/dailyreward/date_timestamp.php");
    });
    // Still waiting after 300 ms means that the hold works.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(raw(server_.port(), "GET", "/").status, 200) << "other routes are not held";
    // Must come before get(), which would otherwise wait for an answer that is being held back.
    ASSERT_EQ(raw(server_.port(), "POST", "/__clock?hold=0").status, 200);
    RawReply reply = answer.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.body.empty());
    for (const char* bad : {"/__clock?hold=2", "/__clock?hold=yes", "/__clock"})
        EXPECT_EQ(raw(server_.port(), "POST", bad).status, 400) << bad;
}

TEST_F(ContentServerTest, TestRoutes_AreAbsentUnlessAskedFor) {
    start();
    // The server was started with the default options here, and those do not turn the test routes
    // on.
    EXPECT_EQ(raw(server_.port(), "GET", "/__test/status?code=200").status, 404);
}

TEST_F(ContentServerTest, Sigterm_StopsItCleanly) {
    start();
    // Read before the stop, so the last request still knows where the server was listening.
    int port = server_.port();
    // 0 is the exit status of an orderly end; the refused connection after it shows that the port
    // is closed.
    EXPECT_EQ(server_.stop(), 0);
    EXPECT_EQ(raw(port, "GET", "/").status, 0);
}

TEST_F(ContentServerTest, BadRequestLines_AreAnsweredNotCrashedOn) {
    start();
    // A target must start with a slash, and the two characters after % must be hexadecimal digits.
    EXPECT_EQ(raw(server_.port(), "GET", "no-slash").status, 400);
    EXPECT_EQ(raw(server_.port(), "GET", "/%zz").status, 400);
    // An ordinary request at the end proves that the same process is still answering.
    EXPECT_EQ(raw(server_.port(), "GET", "/").status, 200);
}

}  // namespace

TEST_F(ContentServerTest, PicturesDrawnAtBuildTime_AreServedAfterTheRoot) {
    start();
    // This picture is not in the test's root; it comes from the folder beside the default
    // executable.
    RawReply drawn = raw(server_.port(), "GET", "/sample/served-picture.png");
    ASSERT_EQ(drawn.status, 200);
    EXPECT_NE(drawn.head.find("Content-Type: image/png"), std::string::npos);
    auto bitmap = BitmapData::decode(std::vector<std::uint8_t>(drawn.body.begin(), drawn.body.end()));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 32);
    // One pixel in each of two differently coloured areas shows that the picture arrived
    // undamaged.
    EXPECT_EQ(bitmap->getPixel(4, 4), 0xFF0000u);
    EXPECT_EQ(bitmap->getPixel(20, 20), 0x0000FFu);

    // A file of the root with the same path wins.
    fs::create_directories(base_ / "root" / "sample");
    // Written while the server runs, so the root must be looked at again for each request.
    std::ofstream(base_ / "root" / "sample" / "served-picture.png") << "from the root";
    EXPECT_EQ(raw(server_.port(), "GET", "/sample/served-picture.png").body, "from the root");
    // This path would lead back to an existing file, yet it is refused: a ".." is not accepted
    // even when it stays inside the root.
    EXPECT_EQ(raw(server_.port(), "GET", "/sample/../sample/served-picture.png").status, 404);
}

#pragma once
// A content server of the ad tests' own, over a temporary folder: each test writes the
// configuration and own image-ad documents (and pictures) it needs into a folder of its own,
// and points the game's ad folder there. Pictures drawn at build time (/ads/...) are served
// too. One server for the whole test binary.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/net/ContentServerProcess.h"

namespace adtests {

class AdServer {
public:
    static AdServer& shared() {
        static AdServer server;
        return server;
    }

    [[nodiscard]] bool running() const { return process_.running(); }
    // A fresh folder: "/caseN/".
    std::string folder() { return "/case" + std::to_string(++next_) + "/"; }
    [[nodiscard]] std::string url(const std::string& path) const { return process_.address() + path; }
    void write(const std::string& path, const std::string& text) {
        const auto file = root_ / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void writePicture(const std::string& path, int w, int h, std::uint32_t argb) {
        const auto file = root_ / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        platform::BitmapData picture(w, h, false, argb);
        (void)picture.savePng(file.string());
    }

private:
    AdServer() {
        char pattern[] = "/tmp/zz-ads-XXXXXX";
        if (::mkdtemp(pattern)) root_ = pattern;
        platform::ContentServerProcess::Options options;
        options.root = root_.string();
        (void)process_.start(options);
    }
    ~AdServer() {
        process_.stop();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path root_;
    platform::ContentServerProcess process_;
    std::atomic<int> next_{0};
};

// A configuration document: the attributes of `banner` and `interstitial` as written.
inline std::string configuration(const std::string& banner, const std::string& interstitial, bool testMode = false) {
    return std::string("<ads><testMode>") + (testMode ? "true" : "false") + "</testMode><banner " + banner + "/><interstitial " +
           interstitial + "/></ads>";
}

}  // namespace adtests

#include "platform/device/AnalyticsOutbox.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::string encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

AnalyticsOutbox& AnalyticsOutbox::current() {
    static AnalyticsOutbox o;
    return o;
}

void AnalyticsOutbox::setFolder(const std::string& folder) { folder_ = folder; }

void AnalyticsOutbox::setCollector(const std::string& url, Sender sender) {
    collector_ = url;
    sender_ = std::move(sender);
}

std::string AnalyticsOutbox::filePath() const { return folder_.empty() ? std::string() : folder_ + "/" + FILE_NAME; }

std::string AnalyticsOutbox::toJsonLine(const AnalyticsHit& h) {
    nlohmann::json j = {{"t", h.type}, {"tid", h.propertyId}, {"ts", h.timeMs}};
    if (!h.page.empty()) j["page"] = h.page;
    if (h.type == "event") {
        j["ec"] = h.category;
        j["ea"] = h.action;
        if (!h.label.empty()) j["el"] = h.label;
        if (h.value != 0.0) j["ev"] = h.value;
    }
    if (h.type == "exception") {
        j["exd"] = h.label;
        j["exf"] = h.fatal;
    }
    return j.dump();
}

std::string AnalyticsOutbox::toQuery(const AnalyticsHit& h) {
    std::string q = "v=1&tid=" + encode(h.propertyId) + "&t=" + encode(h.type);
    if (!h.page.empty()) q += (h.type == "screenview" ? "&cd=" : "&dp=") + encode(h.page);
    if (h.type == "event") {
        q += "&ec=" + encode(h.category) + "&ea=" + encode(h.action);
        if (!h.label.empty()) q += "&el=" + encode(h.label);
    }
    if (h.type == "exception") q += "&exd=" + encode(h.label) + "&exf=" + (h.fatal ? "1" : "0");
    return q;
}

void AnalyticsOutbox::record(AnalyticsHit hit) {
    if (hit.timeMs == 0.0) {
        hit.timeMs = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        std::ofstream out(filePath(), std::ios::app);
        if (out) out << toJsonLine(hit) << '\n';
        else Log::write("Analytics: cannot write " + filePath());
    }
    if (!collector_.empty() && sender_) sender_(collector_ + (collector_.find('?') == std::string::npos ? "?" : "&") + toQuery(hit));
    hits_.push_back(std::move(hit));
}

}  // namespace platform

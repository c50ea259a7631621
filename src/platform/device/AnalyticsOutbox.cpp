/*
 * Takes each hit through record, which stamps its time, appends it to the file, sends it to the
 * collector and then keeps it in memory. The file and the collector are independent: each is
 * skipped when not configured, and a failed append stops neither of the other steps. The same hit
 * has two encodings, a JSON line for the file and a query string for the collector.
 */
#include "platform/device/AnalyticsOutbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Percent-encodes each byte outside the unreserved set, so a space becomes %20 and a two-byte
// UTF-8 letter becomes two escapes. The unsigned loop variable keeps the hex table index within 0
// to 15.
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
    // Invalid UTF-8 is replaced, because the default handling would throw. Line breaks inside text
    // are escaped, so a hit stays on one line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsOutbox::toQuery(const AnalyticsHit& h) {
    std::string q = "v=1&tid=" + encode(h.propertyId) + "&t=" + encode(h.type);
    // The name goes under a different key for screen views than for other hits.
    if (!h.page.empty()) q += (h.type == "screenview" ? "&cd=" : "&dp=") + encode(h.page);
    if (h.type == "event") {
        q += "&ec=" + encode(h.category) + "&ea=" + encode(h.action);
        if (!h.label.empty()) q += "&el=" + encode(h.label);
    }
    if (h.type == "exception") q += "&exd=" + encode(h.label) + "&exf=" + (h.fatal ? "1" : "0");
    return q;
}

// One write of the whole line, appended; a full disk or a file size limit drops the hit with a
// log line and never ends the game (the runtime ignores the file-size signal).
void AnalyticsOutbox::append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = filePath();
    // O_APPEND places each write at the current end of the file, whatever was added since it was
    // opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    std::string why;
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        const char* at = line.data();
        std::size_t left = line.size();
        // A write may take only part of the line, so the loop continues from where it stopped, and
        // an interrupted call is simply retried.
        while (left > 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "nothing written";
                break;
            }
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
        // A line cut short by the disk would spoil the next one: take it back off.
        if (!why.empty() && left < line.size()) {
            // Only the part that got written is removed: if 30 of 100 bytes went out, left is 70
            // and the file shrinks by 30.
            std::filesystem::resize_file(path, std::filesystem::file_size(path, ec) - (line.size() - left), ec);
        }
    }
    if (!why.empty()) {
        ++dropped_;
        Log::write("Analytics: a hit was dropped, " + path + " cannot be appended to (" + why + ")");
    }
}

void AnalyticsOutbox::record(AnalyticsHit hit) {
    // A time of 0 means not set; a hit that brings its own time keeps it.
    if (hit.timeMs == 0.0) {
        hit.timeMs = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    }
    if (!folder_.empty()) append(toJsonLine(hit) + '\n');
    // An address that already carries a query is extended with "&" instead of starting a second
    // one with "?".
    if (!collector_.empty() && sender_) sender_(collector_ + (collector_.find('?') == std::string::npos ? "?" : "&") + toQuery(hit));
    // This comes last because the move empties the hit that both encodings read.
    hits_.push_back(std::move(hit));
}

}  // namespace platform

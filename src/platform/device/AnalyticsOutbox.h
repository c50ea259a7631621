#pragma once
// Where every analytics hit goes: appended as one JSON line to the outbox file in the data
// folder, kept in memory for tests, and handed to a sender when a collector address is set.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/AnalyticsHit.h"

namespace platform {

class AnalyticsOutbox {
public:
    static constexpr const char* FILE_NAME = "analytics-outbox.jsonl";
    using Sender = std::function<void(const std::string& url)>;

    [[nodiscard]] static AnalyticsOutbox& current();

    void setFolder(const std::string& folder);
    // A collector address and how to send a GET to it (the runtime plugs in its HTTP client).
    void setCollector(const std::string& url, Sender sender);
    void record(AnalyticsHit hit);

    [[nodiscard]] const std::vector<AnalyticsHit>& hits() const { return hits_; }
    // Hits that could not be appended to the outbox file (a full disk, a size limit).
    [[nodiscard]] std::size_t dropped() const { return dropped_; }
    void clear() { hits_.clear(); }
    [[nodiscard]] std::string filePath() const;
    // The hit as a collector query: v=1&tid=...&t=event&ec=...
    [[nodiscard]] static std::string toQuery(const AnalyticsHit& hit);
    [[nodiscard]] static std::string toJsonLine(const AnalyticsHit& hit);

private:
    void append(const std::string& line);

    std::string folder_;
    std::string collector_;
    Sender sender_;
    std::vector<AnalyticsHit> hits_;
    std::size_t dropped_ = 0;
};

}  // namespace platform

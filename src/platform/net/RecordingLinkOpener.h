#pragma once
// A link opener for tests: records every accepted link and opens nothing.

#include <string>
#include <vector>

#include "platform/net/LinkOpener.h"

namespace platform {

class RecordingLinkOpener : public LinkOpener {
public:
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

protected:
    bool launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform

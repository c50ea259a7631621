#pragma once
// The ad manager's own events: its loading screen going up before an interstitial, and being
// taken down. Plain string-typed events without data.

#include <string_view>

namespace ads {

class vorraAdsEvents {
public:
    static constexpr std::string_view LOADING_PREZENT = "loadingPrezent";
    static constexpr std::string_view LOADING_CLOSED = "loadingClosed";
};

}  // namespace ads

#pragma once
// The ad configuration document, read: test mode, the banner type and its AdMob unit id or own
// banner document, the interstitial ordering mode, interval, the services' ids and keys, the own
// interstitial document, and each source's priority and cap. Reading never fails: what is
// missing reads empty or 0; whole numbers are cut toward zero and text that is no number reads
// 0; attribute names are case-sensitive. References to other documents are made absolute
// against the document's own address.

#include <string>

#include "platform/xml/XmlElement.h"

namespace ads {

class AdConfiguration {
public:
    // root: the document element (any name); address: where the document came from.
    [[nodiscard]] static AdConfiguration read(const platform::XmlElement& root, const std::string& address = {});
    // A whole-number attribute as the document gives it: "2.9" reads 2, "x" reads 0.
    [[nodiscard]] static int wholeNumber(const std::string& text);

    std::string testModeText;  // the element's text, as it was
    bool testing = false;      // the text is exactly "true", white space around it ignored
    std::string bannerActive;
    std::string adMobBanner;
    std::string customAdBannerLink;
    std::string interstitialActive;
    double interstitialInterval = 0;  // seconds; no number reads 0
    std::string adMobInterstitial;
    std::string adColonyId;
    std::string adColonyVideoId;
    std::string adBuddizInterstitial;
    std::string adVungleId;
    std::string customAdInterstitialLink;
    int adMobPriority = 0, adMobCap = 0;
    int adColonyPriority = 0, adColonyCap = 0;
    int adBuddizPriority = 0, adBuddizCap = 0;
    int adVunglePriority = 0, adVungleCap = 0;
    int customPriority = 0, customCap = 0;
};

}  // namespace ads

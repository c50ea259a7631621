/*
 * Turns the parsed ad document into a plain value object in a single pass. read() copies
 * attributes out of the test mode, banner and interstitial elements, resolves document links
 * against the given address, and passes priorities and caps through wholeNumber so that bad text
 * cannot stop the read.
 */
#include "ads/AdConfiguration.h"

#include <cmath>

#include "platform/core/Value.h"
#include "platform/net/URLRequest.h"

namespace ads {

int AdConfiguration::wholeNumber(const std::string& text) {
    const double d = platform::parseNumber(text);
    // Infinity and NaN are turned away before the integer conversion.
    if (!std::isfinite(d)) return 0;
    const std::int64_t whole = platform::truncateToInt(d);
    // The 64-bit value is clamped before narrowing, so "3000000000" reads 2147483647 instead of
    // wrapping.
    if (whole > INT32_MAX) return INT32_MAX;
    if (whole < INT32_MIN) return INT32_MIN;
    return static_cast<int>(whole);
}

AdConfiguration AdConfiguration::read(const platform::XmlElement& root, const std::string& address) {
    AdConfiguration c;
    const platform::XmlElement testMode = root.child("testMode");
    c.testModeText = testMode.text();
    // The comparison is case-sensitive: "True" or "1" leaves testing off.
    c.testing = c.testModeText == "true";

    const platform::XmlElement banner = root.child("banner");
    c.bannerActive = banner.attribute("active");
    // Only the chosen banner type fills its field; the other stays empty even if the document has
    // a value for it.
    if (c.bannerActive == "adMob") c.adMobBanner = banner.attribute("adMob");
    if (c.bannerActive == "custom") c.customAdBannerLink = platform::URLRequest::resolve(address, banner.attribute("custom"));

    const platform::XmlElement inter = root.child("interstitial");
    c.interstitialActive = inter.attribute("active");
    const double interval = platform::parseNumber(inter.attribute("interval"));
    // Negative and non-finite intervals also become 0, so users of the field never see either.
    c.interstitialInterval = std::isfinite(interval) && interval > 0 ? interval : 0.0;
    c.adMobInterstitial = inter.attribute("adMob");
    c.adColonyId = inter.attribute("adColony");
    c.adColonyVideoId = inter.attribute("adColonyVideo");
    c.adBuddizInterstitial = inter.attribute("adBuddiz");
    c.adVungleId = inter.attribute("adVungle");
    c.customAdInterstitialLink = platform::URLRequest::resolve(address, inter.attribute("custom"));
    // A missing priority becomes 0, the value with which InterstitialQueue::ordered drops a
    // source.
    c.adMobPriority = wholeNumber(inter.attribute("adMobPriority"));
    c.adMobCap = wholeNumber(inter.attribute("adMobCap"));
    c.adColonyPriority = wholeNumber(inter.attribute("adColonyPriority"));
    c.adColonyCap = wholeNumber(inter.attribute("adColonyCap"));
    c.adBuddizPriority = wholeNumber(inter.attribute("adBuddizPriority"));
    c.adBuddizCap = wholeNumber(inter.attribute("adBuddizCap"));
    c.adVunglePriority = wholeNumber(inter.attribute("adVunglePriority"));
    c.adVungleCap = wholeNumber(inter.attribute("adVungleCap"));
    c.customPriority = wholeNumber(inter.attribute("customPriority"));
    c.customCap = wholeNumber(inter.attribute("customCap"));
    return c;
}

}  // namespace ads

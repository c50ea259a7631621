/*
 * Joins the prefix and the time into one title through changeText.
 */
#include "vorra_store/WaitPopup.h"

namespace vorra_store {

WaitPopup::~WaitPopup() = default;

void WaitPopup::changeTime(const std::string& time, std::string_view before_message) {
    changeText(std::string(before_message) + time, "");
}

}  // namespace vorra_store

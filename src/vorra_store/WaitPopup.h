#pragma once
// The countdown popup: its title is a prefix and the time still to wait, its message empty.

#include <string>
#include <string_view>

#include "vorra_store/InfoPopup.h"

namespace vorra_store {

class WaitPopup : public InfoPopup {
public:
    static constexpr std::string_view BEFORE_MESSAGE = "Daily Reward\nWait:";

    using InfoPopup::InfoPopup;
    ~WaitPopup() override;

    [[nodiscard]] std::string className() const override { return "WaitPopup"; }

    virtual void changeTime(const std::string& time, std::string_view before_message = BEFORE_MESSAGE);
};

}  // namespace vorra_store

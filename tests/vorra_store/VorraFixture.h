#pragma once
// A booted game and its daily-reward store module, a host's prizes and art handed to it, the
// flow's two events recorded, and a second loopback server whose date answers are fixed texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentClass.h"
#include "platform/core/Value.h"
#include "platform/net/ContentServerProcess.h"
#include "support/GameHarness.h"
#include "trelk/force/DateObject.h"
#include "vorra_store/RouletteManager.h"
#include "vorra_store/VORRAStore.h"

namespace vorratests {

inline constexpr std::string_view STORE = "VORRA_STORE_zar.udirarevedud";
inline constexpr std::string_view KEY = "last_reward_date";

// Date answers of a fixed text, each under a reward-server base of its own.
class FixedDates {
public:
    FixedDates();
    ~FixedDates();
    [[nodiscard]] std::string base(const std::string& body);
    [[nodiscard]] bool running() const { return server_.running(); }

private:
    std::filesystem::path root_;
    platform::ContentServerProcess server_;
    int made_ = 0;
};

struct Heard {
    std::string type;
    platform::Value parameter;
};

class VorraTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { game.reset(); }

    void boot(support::GameHarness::Options options = {});

    static vorra_store::VORRAStore& store() { return *DocumentClass::vorraStore; }
    static vorra_store::RouletteManager& flow() { return *store().rouletteManager; }

    // Three gift boxes on the pick background, each with a wardrobe picture as its prize.
    void handPrizes();
    // Starts the flow and delivers the server's reply; the next screen has loaded and the
    // "Please wait..." popup has gone.
    void startAndSettle();
    // The pick screen, the reward screen or neither, as the screen manager shows now.
    [[nodiscard]] std::string screenShown() const;
    // Taps the middle of the prize clip of that place in the list.
    void tapPrize(std::size_t place);
    // The countdown popup's title, or "" when none is up.
    [[nodiscard]] std::string countdownText() const;
    [[nodiscard]] std::string infoText() const;
    [[nodiscard]] std::string failureText() const;

    // The stored date of the last pick as its file holds it, as a date record.
    [[nodiscard]] std::optional<trelk::force::DateObject> flushedDate() const;
    void writeStoredDate(const platform::Value& value) const;
    // Points the flow at a fixed date answer.
    void answerWith(const std::string& body);

    [[nodiscard]] int heard(std::string_view type) const;
    [[nodiscard]] std::optional<platform::Value> lastParameter(std::string_view type) const;

    // "HH:MM:SS" of target - current, as the countdown shows it.
    [[nodiscard]] static std::string waitText(const trelk::force::DateObject& target,
                                              const trelk::force::DateObject& current);

    std::unique_ptr<support::GameHarness> game;
    std::vector<Heard> events;
    std::vector<vorra_store::RouletteObjectPtr> prizes;
    std::unique_ptr<FixedDates> fixed;
};

}  // namespace vorratests

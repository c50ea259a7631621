#pragma once
// The player's way through the real gift panels of a booted game: load the module, earn an
// award and close its panel, open the task panel and pick from it, ask for the time left. Each
// step that asks the server settles the network at once, so replies land on a known frame. It
// also records the gift events of the run's manager, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentClass.h"
#include "gift_system/GiftEvents.h"
#include "gift_system/Gifts_Manager.h"
#include "gift_system/ui/TaskPanel.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "support/GameHarness.h"

namespace comtests {

class GiftSteps {
public:
    // A new panel lies under its opening cover this long; a tall task list moves in this long.
    static constexpr int OPENING_MS = 300;
    static constexpr int LIST_ENTRY_MS = 1500;
    static constexpr long long DAY = 86400;
    static constexpr std::string_view CLOCK = "Clock";

    explicit GiftSteps(support::GameHarness& game) : game_(game) {}

    // A fresh run whose gift module goes online against the content server, with its steps and
    // their event record from the start (the start itself is not settled).
    static void bootOnline(std::unique_ptr<support::GameHarness>& game, std::unique_ptr<GiftSteps>& road) {
        road.reset();
        game.reset();
        support::GameHarness::Options o;
        o.gifts = true;
        game = std::make_unique<support::GameHarness>(o);
        road = std::make_unique<GiftSteps>(*game);
        road->listen();
    }

    [[nodiscard]] static gift_system::Gifts_Manager& gifts() { return *DocumentClass::myGifts; }

    // Records every gift event of the current manager from now on (again after a reboot).
    void listen() {
        // A list of its own, so that a manager outliving these steps writes nowhere harmful.
        events_ = std::make_shared<std::vector<std::string>>();
        for (auto type : ALL_EVENTS) {
            DocumentClass::myGifts->addEventListener(
                std::string(type), [list = events_, type](platform::Event&) { list->emplace_back(type); });
        }
    }
    [[nodiscard]] const std::vector<std::string>& events() const { return *events_; }
    void clearEvents() { events_->clear(); }
    [[nodiscard]] int count(std::string_view type) const {
        return static_cast<int>(std::count(events_->begin(), events_->end(), type));
    }

    // The module loads; the shell asks for the "Clock" award and its panel comes up.
    ::testing::AssertionResult clockAwardUp() {
        if (!game_.loadGifts()) return ::testing::AssertionFailure() << "the gift module did not load";
        if (!game_.settle()) return ::testing::AssertionFailure() << "the Clock award's reply did not come";
        if (!gifts().awardPanel()) return ::testing::AssertionFailure() << "no Clock award panel";
        return ::testing::AssertionSuccess();
    }
    // The module loaded and the first start's "Clock" award closed: the player is free to play.
    ::testing::AssertionResult online() {
        if (auto up = clockAwardUp(); !up) return up;
        return closeAward();
    }
    // Closes the award panel that is up, once its opening cover is gone.
    ::testing::AssertionResult closeAward() {
        game_.advance(OPENING_MS);
        if (!game_.tapName("AwardCloseBtn")) return ::testing::AssertionFailure() << "no award close button";
        if (gifts().awardPanel()) return ::testing::AssertionFailure() << "the award panel stayed up";
        return ::testing::AssertionSuccess();
    }
    // Asks for an award as a finished task does and closes its panel.
    ::testing::AssertionResult earn(const std::string& name) {
        gifts().showAwardPanel(name);
        if (!game_.settle()) return ::testing::AssertionFailure() << name << ": no reply";
        if (!gifts().awardPanel()) return ::testing::AssertionFailure() << name << ": no award panel";
        return closeAward();
    }
    // The task panel up, its list moved in, as the module opens it after its reply.
    ::testing::AssertionResult taskPanelUp() {
        if (!game_.settle()) return ::testing::AssertionFailure() << "the task panel's reply did not come";
        if (!gifts().taskPanel()) return ::testing::AssertionFailure() << "no task panel";
        game_.advance(LIST_ENTRY_MS);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult openTaskPanel() {
        gifts().showTaskPanel();
        return taskPanelUp();
    }
    // Taps a task (or a done task's mark) of the task panel that is up, first sliding the list
    // as a player would until the item's middle is inside the list's window.
    ::testing::AssertionResult tapTask(const std::string& name) {
        auto panel = gifts().taskPanel();
        if (!panel || !panel->window()) return ::testing::AssertionFailure() << "no task panel";
        for (int slide = 0; slide < 4; ++slide) {
            auto item = game_.find(name);
            if (!item) return ::testing::AssertionFailure() << "no task " << name;
            const auto box = item->getBounds(&game_.stage());
            const auto window = panel->window()->getBounds(&game_.stage());
            const double middle = box.y + box.height / 2;
            const double x = window.x + window.width / 2;
            const double y = window.y + window.height / 2;
            if (middle > window.y + window.height) game_.drag(x, y + 150, x, y - 150, 6);
            else if (middle < window.y) game_.drag(x, y - 150, x, y + 150, 6);
            else return game_.tapName(name) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << name;
            game_.advance(LIST_ENTRY_MS);
        }
        return ::testing::AssertionFailure() << name << " never came into the window";
    }

private:
    static constexpr std::string_view ALL_EVENTS[] = {
        gift_system::GiftEvents::GIFT_SYSTEM_LOADED, gift_system::GiftEvents::DATA_RESETED,
        gift_system::GiftEvents::TASK_SELECTED,      gift_system::GiftEvents::CLAIM_REWARD_SELECTED,
        gift_system::GiftEvents::MORE_GIFTS_SELECTED, gift_system::GiftEvents::CLOSE_TASK,
        gift_system::GiftEvents::CLOSE_AWARD,        gift_system::GiftEvents::CLOSE_REWARD,
        gift_system::GiftEvents::SHOW_AWARD,         gift_system::GiftEvents::SHOW_TASK,
        gift_system::GiftEvents::SHOW_CHOSE_REWARD,  gift_system::GiftEvents::SHOW_REWARD,
        gift_system::GiftEvents::TIME_LEFT_UPDATE,   gift_system::GiftEvents::SHOW_TIME_PANEL,
        gift_system::GiftEvents::CLOSE_TIME_SCREEN,
    };

    support::GameHarness& game_;
    std::shared_ptr<std::vector<std::string>> events_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace comtests

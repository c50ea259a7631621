// The end of every screen's closing transition, written once: the flag, the teardown, and the
// hub's two callbacks in the screen's order, each at most once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/data/Repository.h"
#include "platform/display/Sprite.h"
#include "screenServices.h"

using com::data::Repository;

TEST(ClosingHandOff, TearsDownThenCallsBothCallbacksInTheScreensOrderOnce) {
    for (auto order : {screenServices::Order::VillageFirst, screenServices::Order::DestroyFirst}) {
        std::vector<std::string> calls;
        auto holder = platform::make<platform::Sprite>();
        std::weak_ptr<platform::Sprite> screen;
        {
            auto s = platform::make<platform::Sprite>();
            holder->addChild(s);
            screen = s;
        }
        std::function<void()> toVillage = [&] { calls.push_back(screen.expired() ? "village (screen gone)" : "village"); };
        // The hub's destroy drops the last reference but one: the screen lives on to the end.
        std::function<void()> destroy = [&] {
            holder->removeChildren();
            calls.push_back(screen.expired() ? "destroy (screen gone)" : "destroy");
        };
        Repository::showMG = true;
        screenServices::closed(*screen.lock(), toVillage, destroy, order, [&] {
            calls.push_back(Repository::showMG ? "teardown under showMG" : "teardown");
        });
        const std::vector<std::string> expected =
            order == screenServices::Order::VillageFirst ? std::vector<std::string>{"teardown", "village", "destroy"}
                                                         : std::vector<std::string>{"teardown", "destroy", "village"};
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(toVillage);
        EXPECT_FALSE(destroy);
        EXPECT_TRUE(screen.expired());
    }
    Repository::showMG = false;
}

// The placeholder art of the countdown panel and the sparkle burst: loads cleanly and has what
// the code looks up by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/library/Library.h"

TEST(StripsArt, LoadsWithoutProblems_AndHoldsThePanelsChildrenAndBothSparkles) {
    // A library of its own, without a game running, so the art is checked apart from any code that
    // uses it.
    platform::Library art;
    ASSERT_TRUE(art.loadFolder(std::string(ZZ_SOURCE_DIR) + "/assets"));
    // The whole asset folder is loaded, but only problems that name strips.json fail this test.
    for (const auto& e : art.errors()) EXPECT_EQ(e.find("strips.json"), std::string::npos) << e;

    auto panel = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(art.create("AlertPannel"));
    ASSERT_TRUE(panel);
    for (const char* name : {"background", "closeBtn", "pannel"}) EXPECT_TRUE(panel->getChildByName(name)) << name;
    // The time text is nested inside this box rather than directly in the panel, so the box must
    // itself be a container.
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(panel->getChildByName("pannel"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::TextField>(box->getChildByName("time_txt")));
    for (const char* sparkle : {"bat1", "bat2"}) {
        auto look = art.create(sparkle);
        ASSERT_TRUE(look) << sparkle;
        // A symbol with an empty drawing would still be created, so its width is checked as well.
        EXPECT_GT(look->width(), 0) << sparkle;
    }
}

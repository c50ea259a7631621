/*
 * Renders each sound of the shipped sound file, checks its length and loudness, then compares the
 * samples of each pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/media/SoundLibrary.h"

using namespace platform;

// Every sound of the game's library renders, and no two sound alike.
TEST(GameSounds, EveryRecipeRendersAndEachSoundsDistinct) {
    SoundLibrary lib;
    ASSERT_TRUE(lib.loadFile(std::string(ZZ_SOURCE_DIR) + "/assets/sounds.json"));
    ASSERT_GE(lib.names().size(), 30u);
    std::map<std::string, std::shared_ptr<const PcmBuffer>> rendered;
    for (const auto& name : lib.names()) {
        std::string why;
        auto pcm = lib.pcm(name, &why);
        // Stops the test with the reason, as the samples are read through this pointer next.
        ASSERT_NE(pcm, nullptr) << name << ": " << why;
        EXPECT_GT(pcm->lengthMs(), 40) << name;
        float peak = 0;
        for (float v : pcm->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
        rendered[name] = pcm;
    }
    for (auto a = rendered.begin(); a != rendered.end(); ++a) {
        // Starting after a compares each pair once and no sound with itself.
        for (auto b = std::next(a); b != rendered.end(); ++b) {
            const auto& x = a->second->samples;
            const auto& y = b->second->samples;
            // Sounds of different length count as distinct; equal lengths also let one index serve
            // both.
            if (x.size() != y.size()) continue;
            double diff = 0;
            for (std::size_t i = 0; i < x.size(); ++i) diff += std::fabs(x[i] - y[i]);
            // The mean difference per sample, so the limit does not depend on the length.
            EXPECT_GT(diff / x.size(), 0.01) << a->first << " sounds like " << b->first;
        }
    }
}

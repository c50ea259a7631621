/*
 * Checks how publicMethods splits a symbol name such as "rochii12" into its item name and its
 * number. Both are static functions on plain text, so no harness is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/utils/publicMethods.h"

using com::utils::publicMethods;

// The digits must end the name: letters after them give 0, though a trailing space is accepted.
// Three digits are not read as a whole number, as 101 gives 11 and 100 gives 10.
TEST(publicMethods, GetNumber_ReadsTheItemNumberOfASymbolName) {
    struct Case {
        const char* element;
        int number;
    };
    const Case cases[] = {
        {"rochii12", 12}, {"par_3", 3},      {"rochii10", 10}, {"rochii101", 11}, {"rochii100", 10},
        {"rochii", 0},    {"par_3Aux", 0},   {"ochiB7", 7},    {"geneA12", 12},   {"stickere20", 20},
        {"", 0},          {"12x", 0},        {"99", 99},       {"shoes1", 1},     {"a0", 0},
        {"x5 ", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(publicMethods::getNumber(c.element), c.number) << c.element;
}

TEST(publicMethods, GetNumber_ReadsEveryItemNumberBelow100Exactly) {
    for (int n = 1; n < 100; ++n) EXPECT_EQ(publicMethods::getNumber("ochelari" + std::to_string(n)), n);
}

// Leading digits are skipped and the run ends at the next digit, so "7top2b" gives "top".
TEST(publicMethods, GetName_IsTheFirstRunOfLettersAndUnderscores) {
    struct Case {
        const char* element;
        const char* name;
    };
    const Case cases[] = {
        {"rochii12", "rochii"}, {"geneA3", "geneA"}, {"par_3", "par_"}, {"lipsC4", "lipsC"},
        {"12", ""},             {"", ""},           {"7top2b", "top"}, {"par_3Aux", "par_"},
    };
    for (const auto& c : cases) EXPECT_EQ(publicMethods::getName(c.element), c.name) << c.element;
}

// The run of 130 letters is cut to 100.
TEST(publicMethods, GetName_CutsALongRunAt100Characters) {
    const std::string longRun(130, 'q');
    EXPECT_EQ(publicMethods::getName(longRun + "5"), std::string(100, 'q'));
}

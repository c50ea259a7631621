/*
 * Checks URLRequest::resolve with a table: absolute references pass through, relative ones are
 * joined to the base's host or folder, and blank ones come out empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/URLRequest.h"

using platform::URLRequest;

TEST(URLRequest, Resolve_MakesADocumentsReferencesAbsolute) {
    struct Case {
        std::string base, reference, expected;
    };
    const std::string doc = "http://127.0.0.1:47800/VuviriZuzivezIDU/custom/banners.xml?0.25";
    // For pictures/b1.png the join has to drop both the query and banners.xml from the base. The
    // q=/x/ row makes sure that a slash inside a query is not taken for the end of a folder.
    const Case cases[] = {
        {doc, "https://cdn.example/a.png", "https://cdn.example/a.png"},
        {doc, "market://details?id=zar.game", "market://details?id=zar.game"},
        {doc, "/ads/banner1.png", "http://127.0.0.1:47800/ads/banner1.png"},
        {doc, "pictures/b1.png", "http://127.0.0.1:47800/VuviriZuzivezIDU/custom/pictures/b1.png"},
        {doc, "  b1.png\n", "http://127.0.0.1:47800/VuviriZuzivezIDU/custom/b1.png"},
        {doc, "//other.example/x.png", "http://other.example/x.png"},
        {"http://host.example", "a.png", "http://host.example/a.png"},
        {"http://host.example?q=/x/", "a.png", "http://host.example/a.png"},
        {doc, "", ""},
        {doc, "   ", ""},
        {"", "a.png", "a.png"},  // no base: left as it is (the loader refuses it)
    };
    for (const auto& c : cases) EXPECT_EQ(URLRequest::resolve(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

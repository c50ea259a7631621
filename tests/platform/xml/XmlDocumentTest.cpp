/*
 * Feeds literal XML text to the parser and checks what can be read back from it. A parse gives a
 * document with an ok flag, an error text and a root element, and reading goes from that root
 * through children, attributes and text. On refused or malformed input the root is empty and the
 * error says why. Elements that don't exist answer with empty values instead of failing, so
 * lookups can be chained without checks between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"

using namespace platform;

namespace {

// The repeated more_games block, the note among the games and the attributes that some games lack
// are there for the lookups below to tell apart.
const char* const kConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<config>
    <testMode> true </testMode>
    <banner active="custom" custom="http://host/banner.xml"/>
    <interstitial active="priority" interval="45.5" adMobPriority="2" customCap="x"/>
    <more_games>
        <game name="First" image="a.png" new_tag="true"/>
        <game name="Second" image="b.png"/>
        <note>not a game</note>
        <game name="Third"/>
    </more_games>
    <more_games><game name="Ignored"/></more_games>
</config>)";

// Lists tag names, or the values of one attribute when it is given; an element without that
// attribute adds an empty string, so positions still line up.
std::vector<std::string> namesOf(const std::vector<XmlElement>& elements, const char* attribute = nullptr) {
    std::vector<std::string> out;
    for (const auto& e : elements) out.push_back(attribute ? e.attribute(attribute) : e.name());
    return out;
}

}  // namespace

TEST(XmlDocument, WellFormedDocument_NavigatesChildrenAndAttributes) {
    auto doc = XmlDocument::parse(kConfig);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.error(), "");
    XmlElement root = doc.root();
    EXPECT_EQ(root.name(), "config");
    // Direct children only, in document order and with repeats kept; the game elements one level
    // down don't appear.
    EXPECT_EQ(namesOf(root.children()),
              (std::vector<std::string>{"testMode", "banner", "interstitial", "more_games", "more_games"}));

    // With two blocks of this name, child() gives the first, so "Ignored" must not show up in the
    // list below.
    XmlElement games = root.child("more_games");
    EXPECT_EQ(namesOf(games.children("game"), "name"), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(root.children("more_games").size(), 2u);
    EXPECT_EQ(games.child("game").attribute("new_tag"), "true");
    // An absent attribute reads as an empty string, so only hasAttribute can tell it from one that
    // is present but empty.
    EXPECT_EQ(games.children("game")[1].attribute("new_tag"), "");
    EXPECT_FALSE(games.children("game")[1].hasAttribute("new_tag"));
    EXPECT_TRUE(games.child("game").hasAttribute("new_tag"));
    EXPECT_EQ(root.child("banner").attribute("custom"), "http://host/banner.xml");
    EXPECT_EQ(root.child("banner").attribute("Custom"), "");  // names are case-sensitive

    XmlElement ads = root.child("interstitial");
    // Three outcomes to keep apart: a number is parsed, a missing attribute gives 0, and text that
    // is no number gives NaN, which needs isnan because NaN never equals itself.
    EXPECT_EQ(ads.attributeNumber("interval"), 45.5);
    EXPECT_EQ(ads.attributeNumber("adMobPriority"), 2);
    EXPECT_EQ(ads.attributeNumber("missing"), 0);
    EXPECT_TRUE(std::isnan(ads.attributeNumber("customCap")));

    EXPECT_EQ(games.child("game").parent().name(), "more_games");
    EXPECT_EQ(games.parent().name(), "config");
    EXPECT_TRUE(root.parent().empty());
}

TEST(XmlDocument, MissingElement_IsEmptyAndAnswersEmptyForEverything) {
    auto doc = XmlDocument::parse(kConfig);
    ASSERT_TRUE(doc.ok());
    // The second child() is called on an element that is already empty.
    XmlElement missing = doc.root().child("nothing").child("deeper");
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.name(), "");
    EXPECT_EQ(missing.attribute("a"), "");
    EXPECT_FALSE(missing.hasAttribute("a"));
    EXPECT_EQ(missing.attributeNumber("a"), 0);
    EXPECT_EQ(missing.text(), "");
    EXPECT_TRUE(missing.children().empty());
    EXPECT_TRUE(missing.children("x").empty());
    EXPECT_TRUE(missing.parent().empty());
    EXPECT_TRUE(XmlElement().child("x").empty());
    EXPECT_TRUE(doc.root().children("nothing").empty());
}

TEST(XmlDocument, Elements_OutliveTheParseCallAndDocument) {
    XmlElement game;
    {
        auto doc = XmlDocument::parse(kConfig);
        // The element is copied out of a temporary list, and its document is destroyed at the end
        // of this block.
        game = doc.root().child("more_games").children("game").back();
    }
    EXPECT_EQ(game.attribute("name"), "Third");
    // Climbs to the root and down another branch, which shows that the whole tree stays alive and
    // not just this node.
    EXPECT_EQ(game.parent().parent().child("banner").attribute("active"), "custom");
}

TEST(XmlDocument, EntitiesAndCharacterReferences_AreDecoded) {
    struct Case {
        const char* xml;
        const char* text;
        const char* attribute;
    };
    // Numeric references become UTF-8: 233 and xE9 are the same character, two bytes long, and
    // x1F600 takes four. Inside CDATA nothing is decoded, so the entity stays as written.
    const Case cases[] = {
        {"<a v='&lt;&gt;&amp;&quot;&apos;'>&lt;&gt;&amp;&quot;&apos;</a>", "<>&\"'", "<>&\"'"},
        {"<a v='&#65;&#x42;&#x1F600;'>&#65;&#x42;</a>", "AB", "AB\xF0\x9F\x98\x80"},
        {"<a v='caf&#233;'>caf&#xE9;</a>", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"<a v='x'><![CDATA[&lt; stays <raw>]]></a>", "&lt; stays <raw>", "x"},
    };
    for (const auto& c : cases) {
        auto doc = XmlDocument::parse(c.xml);
        ASSERT_TRUE(doc.ok()) << c.xml << ": " << doc.error();
        EXPECT_EQ(doc.root().text(), c.text) << c.xml;
        EXPECT_EQ(doc.root().attribute("v"), c.attribute) << c.xml;
    }
}

TEST(XmlDocument, DoctypeAndEntityDeclarations_AreRefused) {
    // Even a DOCTYPE that declares nothing is refused, wherever it stands: first, after the XML
    // declaration or inside the root.
    const char* const cases[] = {
        "<!DOCTYPE a><a/>",
        "<?xml version='1.0'?>\n<!DOCTYPE a [<!ENTITY e 'boom'>]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY xxe SYSTEM 'file:///etc/passwd'>]><a>&xxe;</a>",
        "<!DOCTYPE a SYSTEM 'http://evil/a.dtd'><a/>",
        "<!DOCTYPE lolz [<!ENTITY lol 'lol'><!ENTITY lol2 '&lol;&lol;&lol;'>]><a>&lol2;</a>",
        "<a><!DOCTYPE a></a>",
    };
    for (const char* xml : cases) {
        auto doc = XmlDocument::parse(xml);
        EXPECT_FALSE(doc.ok()) << xml;
        EXPECT_TRUE(doc.root().empty()) << xml;
        // The error must name DOCTYPE, so that a failure for some other reason, such as an
        // undefined entity, doesn't pass for the refusal.
        EXPECT_NE(doc.error().find("DOCTYPE"), std::string::npos) << xml << ": " << doc.error();
    }
}

TEST(XmlDocument, OversizeText_IsRefusedAndLimitItselfAccepted) {
    auto sized = [](std::size_t bytes) {
        std::string xml = "<a>";
        // The two tags take 3 + 4 = 7 bytes, so the result is exactly the requested size; a
        // request below 7 would wrap around.
        xml += std::string(bytes - 7, 'x');
        xml += "</a>";
        return xml;
    };
    auto atLimit = XmlDocument::parse(sized(XmlDocument::kMaxBytes));
    EXPECT_TRUE(atLimit.ok()) << atLimit.error();
    auto over = XmlDocument::parse(sized(XmlDocument::kMaxBytes + 1));
    EXPECT_FALSE(over.ok());
    EXPECT_NE(over.error().find("limit"), std::string::npos) << over.error();
}

TEST(XmlDocument, MalformedText_GivesErrorWithParserMessageAndPlace) {
    struct Case {
        // A std::string rather than a C string, because one case holds a NUL character in its
        // middle.
        std::string xml;
        const char* fragment;
    };
    // Offsets count from 0 and columns from 1, so the same place in "<a>" is offset 2 and column
    // 3.
    const Case cases[] = {
        {"", "No document element"},
        {"   \n  ", "No document element"},
        {"Server error 500", "No document element"},
        {"<a>", "offset 2 (line 1, column 3)"},
        {"<a></b>", "Start-end tags mismatch"},
        {"<a>\n<b></a>", "line 2"},
        {"<a b=c/>", "attribute"},
        {"<a/><b/>", "2 root elements"},
        {std::string("<a>x\0y</a>", 9), "NUL"},
        {"<a><!-- never closed </a>", "comment"},
    };
    for (const auto& c : cases) {
        auto doc = XmlDocument::parse(c.xml);
        EXPECT_FALSE(doc.ok()) << c.xml;
        EXPECT_TRUE(doc.root().empty()) << c.xml;
        EXPECT_NE(doc.error().find(c.fragment), std::string::npos) << c.xml << " gave: " << doc.error();
    }
}

TEST(XmlDocument, WhitespaceBetweenElements_IsIgnoredAndTextIsTrimmed) {
    auto doc = XmlDocument::parse("<r>\n  <a>\n\t x  y \n</a>\n  <b> </b>\n  <c>one <i>two</i> three</c>\n</r>\n");
    ASSERT_TRUE(doc.ok()) << doc.error();
    XmlElement r = doc.root();
    EXPECT_EQ(r.children().size(), 3u);
    // Only the ends of the joined text are trimmed: the space and line break after "x  y" now lie
    // inside it and stay, while the blank b adds nothing.
    EXPECT_EQ(r.text(), "x  y \none two three");  // no layout white space from between the elements
    EXPECT_EQ(r.child("a").text(), "x  y");
    EXPECT_EQ(r.child("b").text(), "");
    EXPECT_EQ(r.child("c").text(), "one two three");
}

TEST(XmlDocument, DeeplyNestedDocument_ParsesAndReadsWithoutCrash) {
    // Parsing, text() and the release of the tree all have to cross this depth, where one call per
    // level could exhaust the stack. The text is 200000 × 7 + 4 = 1,400,004 bytes, which must stay
    // within kMaxBytes.
    constexpr int depth = 200000;
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<n>";
    xml += "core";
    for (int i = 0; i < depth; ++i) xml += "</n>";
    auto doc = XmlDocument::parse(xml);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.root().text(), "core");
}

/*
 * Drives a booted game through its daily-reward flow for tests and reads back what the player and
 * the disk would see. boot() replaces the harness and records the two store events, and
 * handPrizes() fills the list that tapPrize() indexes, so it has to run before a tap. The text
 * readers look at whichever popup the flow holds at that moment. answerWith() starts a second
 * server on first use, and its answers are files written by FixedDates.
 */
#include "VorraFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ContainerPopupMc.h"
#include "myBoxRulette.h"
#include "platform/core/Settings.h"
#include "platform/display/Sprite.h"
#include "platform/library/Library.h"
#include "platform/storage/SharedObject.h"
#include "trelk/will/ScreenManager.h"
#include "trelk/will/SpecialEvent.h"
#include "trelk/will/Structure.h"
#include "vorra_store/InfoPopup.h"
#include "vorra_store/PickScreen.h"
#include "vorra_store/RewardScreen.h"
#include "vorra_store/WaitPopup.h"

namespace fs = std::filesystem;

namespace vorratests {

using platform::Value;
using trelk::force::DateObject;

FixedDates::FixedDates() {
    // mkdtemp() rewrites the six X characters in place, so the pattern has to be a mutable string
    // ending in them. On failure root_ stays empty, which the destructor checks.
    std::string pattern = (fs::temp_directory_path() / "zz-vorra-dates-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root_ = pattern;
    platform::ContentServerProcess::Options options;
    options.root = root_.string();
    if (!server_.start(options)) ADD_FAILURE() << "no fixed-date server";
}

FixedDates::~FixedDates() {
    server_.stop();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor. The server
    // is stopped first, so it no longer reads from the folder being deleted.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

std::string FixedDates::base(const std::string& body) {
    // The counter gives each body its own folder: the first call yields "/answer1", the second
    // "/answer2", and earlier bases keep their text.
    const std::string name = "answer" + std::to_string(++made_);
    fs::create_directories(root_ / name / "dailyreward");
    // The temporary stream closes at the end of this statement, so the body is written out before
    // the URL is handed back.
    std::ofstream(root_ / name / "dailyreward" / "date_v2.php", std::ios::binary) << body;
    return server_.url("/" + name);
}

void VorraTest::boot(support::GameHarness::Options options) {
    events.clear();
    prizes.clear();
    // Destroys the old game before the next is built; the assignment alone would construct the new
    // harness while the old one still lived.
    game.reset();
    game = std::make_unique<support::GameHarness>(options);
    for (auto type : {vorra_store::VORRAStore::EVENT_ROULETT_PRIZE_PICK, vorra_store::VORRAStore::EVENT_ROULETT_CLOSED}) {
        store().addEventListener(type, [this](platform::Event& e) {
            // An event of another class is still recorded, with a default Value as its parameter.
            auto* special = dynamic_cast<trelk::will::SpecialEvent*>(&e);
            events.push_back({e.type(), special ? special->parameter : Value()});
        });
    }
}

namespace {

// A wardrobe picture fitted into a square of `side` whose top-left corner is its origin.
platform::DisplayObjectPtr prizePicture(const std::string& symbol, double side) {
    auto holder = platform::make<platform::Sprite>();
    auto item = platform::Library::current().create(symbol);
    // An unknown symbol gives an empty holder, not null, so the caller can pass the result on
    // unchecked.
    if (!item) return holder;
    const auto bounds = item->getBounds(item.get());
    // The longer side decides the scale. A 600x300 item in a side of 300 is scaled by 0.5 to
    // 300x150, then moved down 75 to centre it, less its own scaled origin.
    const double scale = side / std::max(bounds.width, bounds.height);
    item->setScaleX(scale);
    item->setScaleY(scale);
    item->setX((side - bounds.width * scale) / 2 - bounds.x * scale);
    item->setY((side - bounds.height * scale) / 2 - bounds.y * scale);
    holder->addChild(item);
    return holder;
}

}  // namespace

void VorraTest::handPrizes() {
    auto& library = platform::Library::current();
    const struct {
        const char* id;
        const char* picture;
        double x, y;
    } table[] = {{"dress", "item_rochii3", 180, 640}, {"hat", "item_hat3", 540, 640}, {"bag", "item_genti2", 360, 930}};
    for (const auto& row : table) {
        auto box = library.createAs<myBoxRulette>(myBoxRulette::SYMBOL);
        EXPECT_TRUE(box) << "myBoxRulette";
        // EXPECT_TRUE does not leave the function, so a missing box is skipped here and later
        // prizes move up one place.
        if (!box) continue;
        box->moveTo(row.x, row.y);
        prizes.push_back(platform::make<vorra_store::RouletteObject>(row.id, box, prizePicture(row.picture, 300)));
    }
    auto popup = library.createAs<ContainerPopupMc>(ContainerPopupMc::SYMBOL);
    EXPECT_TRUE(popup) << "ContainerPopupMc";
    store().initialiseRoulette(prizes, library.create("vorraPickBackground"), library.create("vorraRewardBackground"),
                               popup);
}

void VorraTest::startAndSettle() {
    store().startRoulette();
    // A failed ASSERT returns from this method only; the calling test carries on unless it checks
    // for it.
    ASSERT_TRUE(game->settle());
    game->frames(3);
    // The "Please wait..." popup and its overlay have gone.
    game->advance(500);
}

std::string VorraTest::screenShown() const {
    auto& screen = store().structure->screenManager->currentScreen;
    if (std::dynamic_pointer_cast<vorra_store::PickScreen>(screen)) return "pick";
    if (std::dynamic_pointer_cast<vorra_store::RewardScreen>(screen)) return "reward";
    return screen ? screen->className() : "";
}

void VorraTest::tapPrize(std::size_t place) {
    ASSERT_LT(place, prizes.size());
    auto& clip = *prizes[place]->clip;
    const auto bounds = clip.getBounds(&clip);
    // Aims at the horizontal centre but 70% of the way down, in the clip's own coordinates, before
    // converting to global ones.
    const auto at = clip.localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height * 0.7});
    game->tap(at.x, at.y);
}

std::string VorraTest::countdownText() const {
    auto& popup = flow().waitPopup();
    return popup && popup->titleText ? popup->titleText->text() : "";
}

std::string VorraTest::infoText() const {
    auto& popup = flow().infoPopup();
    return popup && popup->titleText ? popup->titleText->text() : "";
}

std::string VorraTest::failureText() const {
    auto& popup = flow().failurePopup();
    return popup && popup->titleText ? popup->titleText->text() : "";
}

std::optional<DateObject> VorraTest::flushedDate() const {
    const Value stored = game->flushedStore(STORE).get(KEY);
    // Covers an absent key as well as a value of another kind.
    if (!stored.isRecord()) return std::nullopt;
    DateObject date;
    date.fromObject(stored);
    return date;
}

void VorraTest::writeStoredDate(const Value& value) const {
    auto so = platform::SharedObject::getLocal(STORE);
    so->set(KEY, value);
    // Flushing puts the value in the file, not just in the object in memory.
    ASSERT_TRUE(so->flush());
}

void VorraTest::answerWith(const std::string& body) {
    if (!fixed) fixed = std::make_unique<FixedDates>();
    platform::Settings::current().set(platform::Settings::REWARD_SERVER, fixed->base(body));
}

int VorraTest::heard(std::string_view type) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Heard& h) { return h.type == type; }));
}

std::optional<Value> VorraTest::lastParameter(std::string_view type) const {
    // Walks backwards so that the newest matching event wins.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->type == type) return it->parameter;
    return std::nullopt;
}

std::string VorraTest::waitText(const DateObject& target, const DateObject& current) {
    const auto [s, m, h, d] = target.getDifference(current);
    auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    // Days are folded into the hours: 1 day, 2 hours, 5 minutes and 9 seconds gives "26:05:09".
    return two(h + 24 * d) + ":" + two(m) + ":" + two(s);
}

}  // namespace vorratests

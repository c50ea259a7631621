// The dress-up and make-up salon, in the order of its sections (search for "// ---- name"):
//   fields and construction   the editor's children, the look record, the holders
//   start                     on the stage: the rows for the mode, the menu, More Games
//   the doll                  showing and hiding an item with its companion, the look rebuilt
//   rows and strip            category taps, the item strip from the library, item picks,
//                             the sparkle, the award check and the back button's pulse
//   brush colouring           zoom, the swatch, the brush over a drawn category's holder, the
//                             stored strokes
//   leaving                   back, the closing hand-off, the teardown

#include "com/screens/dressupScreen.h"

#include <algorithm>
#include <cmath>

#include "com/data/Repository.h"
#include "com/particleEffect/StarOn.h"
#include "com/sounds/FxSound.h"
#include "com/utils/CustomSliderHorizontal.h"
#include "com/utils/CustomSliderVertical.h"
#include "com/utils/menuButtons.h"
#include "com/utils/publicMethods.h"
#include "platform/core/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/library/Library.h"
#include "platform/media/Sound.h"
#include "platform/scroll/FlickScroller.h"
#include "platform/tween/Tween.h"
#include "screenServices.h"
#include "tranzitionAnim.h"
#include "trelk/wit/Animator.h"

namespace com::screens {

using com::data::Repository;
using com::utils::publicMethods;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Event;
using platform::FlickScroller;
using platform::MouseEvent;
using platform::MovieClip;
using platform::TweenOptions;
using platform::Value;

namespace {

// Exact, case-sensitive match by linear search. The caller decides whether the name carries the
// doll's letter: the drawn categories are looked up with it, the common and special ones without.
bool listHas(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Null for a null object as well as for one that is not a Sprite, so a child lookup can be passed
// in directly and the result tested once.
platform::Sprite* asSprite(DisplayObject* object) { return dynamic_cast<platform::Sprite*>(object); }

// A holder's size is that of what is placed in it, not of the paint it holds.
platform::Rectangle placedRect(const DisplayObject& holder) {
    const auto* box = dynamic_cast<const DisplayObjectContainer*>(&holder);
    // The box starts at the holder's origin and grows to the furthest right and bottom edges of
    // its children. Children with bounds (10, 20, 100, 50) and (0, 0, 60, 90) give 110 by 90.
    // Parts left of or above the origin are not counted, and a holder without children gives an
    // empty rectangle.
    double w = 0.0, h = 0.0;
    if (box) {
        for (int i = 0; i < box->numChildren(); ++i) {
            auto b = box->getChildAt(i)->getBounds(&holder);
            w = std::max(w, b.x + b.width);
            h = std::max(h, b.y + b.height);
        }
    }
    return {0, 0, w, h};
}

// Paint that runs past the placed content is cropped from view, but it stays in the holder's
// graphics and so in the stored strokes.
void clipToPlaced(DisplayObject& holder) { holder.setScrollRect(placedRect(holder)); }

}  // namespace

// ---- fields and construction ------------------------------------------------------------

dressupScreen::dressupScreen(Callback destroyParent, Callback addVillage)
    : destroyParent_(std::move(destroyParent)), addVillage_(std::move(addVillage)) {
    // The slider symbols are registered before buildInto, since that call creates the children
    // that may use them.
    com::utils::CustomSliderVertical::registerSymbol(std::string(ITEM_STRIP_SYMBOL));
    com::utils::CustomSliderHorizontal::registerSymbol(std::string(DRESS_ROW_SYMBOL));
    com::utils::CustomSliderHorizontal::registerSymbol(std::string(MAKEUP_ROW_SYMBOL));
    auto& library = platform::Library::current();
    // Without the symbol the salon starts with no children; that is why the later child lookups
    // are tested for null before use.
    if (library.has(SYMBOL)) library.buildInto(*this, SYMBOL);
    // Every blush swatch exists: one of each is made here.
    for (int n = 1; n <= BLUSH_SWATCHES; ++n) (void)library.create(std::string(BLUSH) + std::to_string(n));
    myAnimator = platform::make<trelk::wit::Animator>();
    tranzition_mc = platform::make<tranzitionAnim>();
    tranzition_mc->setName(std::string(TRANZITION_MC));
    // The set-up waits for the stage instead of running here, because it reads the mode and the
    // chosen doll at the moment the salon is shown.
    addEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &dressupScreen::onAddedToStage));
}

dressupScreen::~dressupScreen() = default;

// Fetched again at each call for the doll now selected. Callers write through the result, as in
// look().set(key, 0), so it must stay a handle on the stored record; a copy would lose those
// writes.
platform::Value dressupScreen::look() const { return Repository::persRecord(Repository::persSelected); }

// Takes the full key, with the doll's letter where the category has one, not the bare button name.
bool dressupScreen::isDrawn(const std::string& key) const { return listHas(Repository::COLORING_ELEMENTS, key); }

// Taps are measured in the salon's own space. The row and the strip move under the finger while
// they scroll, so in their coordinates a scroll could look like a tap.
platform::Point dressupScreen::pointerInSalon(const MouseEvent& event) const {
    return globalToLocal({event.stageX(), event.stageY()});
}

// Null until a category has been tapped, as categoryDraw is empty until then; tick() relies on
// this.
std::shared_ptr<DisplayObject> dressupScreen::currentButton() const {
    if (!activeRow_ || categoryDraw.empty()) return nullptr;
    return activeRow_->getChildByName(categoryDraw);
}

std::shared_ptr<DisplayObject> dressupScreen::holderOf(const std::string& key) const {
    return doll_ ? doll_->getChildByName(key + std::string(HOLDER)) : nullptr;
}

// A pulse changes scaleX all the time, so the resting scale is read from the map and not from the
// object. An object that was never remembered answers with its present scale, and null with 1.
double dressupScreen::rememberedScale(const DisplayObject* object) const {
    auto it = rememberedScales_.find(object);
    return it == rememberedScales_.end() ? (object ? object->scaleX() : 1.0) : it->second;
}

// ---- start --------------------------------------------------------------------------------

void dressupScreen::onAddedToStage(Event&) {
    // Being added to the stage again must not repeat the set-up: buttons would be counted twice
    // and the award would then never come due.
    if (started_ || tornDown_) return;
    started_ = true;
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &dressupScreen::onAddedToStage));

    // 1. The shared doll; a player who never chose one dresses doll 2's clip.
    characterHolder_ = platform::child<DisplayObjectContainer>(*this, CHARACTER_HOLDER);
    // The index is capped by the number of children, so an empty salon gets the holder at 0 and
    // others get it at 1, just above the lowest child.
    if (!characterHolder_) {
        characterHolder_ = platform::make<platform::Sprite>();
        characterHolder_->setName(std::string(CHARACTER_HOLDER));
        addChildAt(characterHolder_, std::min(1, numChildren()));
    }
    // The doll belongs to the Repository and outlives this screen. It is only borrowed here:
    // addChild takes it from its previous parent, and the teardown hands it back unparented.
    if (!Repository::currentCharacter) Repository::currentCharacter = platform::Library::current().createAs<MovieClip>(CHARACTER);
    doll_ = Repository::currentCharacter;
    if (doll_) characterHolder_->addChild(doll_);

    // 2. The mode; a salon started in neither opens in the dress mode.
    if (Repository::GAME_STATE != MAKEUP_SCREEN) Repository::GAME_STATE = std::string(DRESSUP_SCREEN);
    makeupMode_ = Repository::GAME_STATE == MAKEUP_SCREEN;
    makeupHolder_ = platform::child<DisplayObject>(*this, MAKEUP_HOLDER);
    // Kept in place but transparent; a swatch tap makes it opaque, and clearing the paint or
    // opening a category that is not drawn hides it again.
    if (makeupHolder_) makeupHolder_->setAlpha(0);
    bgSlider_ = platform::child<DisplayObject>(*this, BG_SLIDER);
    if (bgSlider_) bgSlider_->setVisible(false);
    moreGamesBtn_ = platform::child<DisplayObject>(*this, MORE_GAMES_BTN);
    if (moreGamesBtn_) {
        moreGamesBtn_->setVisible(true);
        moreGamesBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onMoreGames));
    }
    mySlider_ = platform::child<DisplayObjectContainer>(*this, MY_SLIDER);
    // The strip shows, and takes presses, only inside its view: flicked up, its cards do not
    // pass over the title and the category row.
    if (auto view = getChildByName(SLIDER_MASK); view && mySlider_) mySlider_->setMask(view);

    // 3. By mode.
    if (auto bg = platform::child<MovieClip>(*this, BG)) bg->gotoAndStop(Value(makeupMode_ ? 2 : 1));
    auto dressRow = platform::child<DisplayObjectContainer>(*this, DRESSUP_BUTTONS_HOLDER);
    auto makeupRow = platform::child<DisplayObjectContainer>(*this, MAKEUP_BUTTONS_HOLDER);
    // Only this row gets listeners and counts towards the award. The other one stays hidden for
    // the life of the screen.
    activeRow_ = makeupMode_ ? makeupRow : dressRow;
    if (auto other = makeupMode_ ? dressRow : makeupRow) other->setVisible(false);
    if (doll_) {
        // Position and scale must be set before step 5, which records them as the pose that
        // zooming starts from and returns to.
        doll_->moveTo(makeupMode_ ? MAKEUP_X : DRESS_X, makeupMode_ ? MAKEUP_Y : DRESS_Y);
        doll_->setScale(makeupMode_ ? MAKEUP_SCALE : DRESS_SCALE);
    }

    // 4. Every clip child of the row is a category button, its tick hidden.
    bifeNumber = 0;
    if (activeRow_) {
        for (int i = 0; i < activeRow_->numChildren(); ++i) {
            auto button = std::dynamic_pointer_cast<MovieClip>(activeRow_->getChildAt(i));
            if (!button) continue;
            if (auto bifa = button->getChildByName(BIFA)) bifa->setVisible(false);
            rowButtons_.push_back(button);
            ++bifeNumber;
        }
    }

    // 5. The doll's letter, its keys and its look.
    const int pers = Repository::persSelected;
    // Doll 1 has letter A and doll 3 has C; any other number, 0 included, falls to B. rebuildDoll
    // and buildStrip use the same rule, so the three have to change together.
    persName = pers == 1 ? "A" : (pers == 3 ? "C" : "B");
    Repository::TOTAL_ELEMENTS_ARRAY = Repository::persArray(pers);
    Repository::TOTAL_ELEMENTS_ARRAY.insert(Repository::TOTAL_ELEMENTS_ARRAY.end(), Repository::COMMON_ELEMENTS.begin(),
                                            Repository::COMMON_ELEMENTS.end());
    if (doll_) {
        rebuildDoll(*doll_, pers, look());
        // Taken after the doll is placed and before any zoom. Reading it later could catch the
        // doll in mid-tween and make that its resting pose.
        rest_ = Pose{doll_->x(), doll_->y(), doll_->scaleX(), doll_->scaleY()};
    }

    // 6. Listeners.
    if (auto menu = platform::child<com::utils::menuButtons>(*this, MENU)) backButton_ = menu->backBtn();
    if (backButton_) {
        // The resting scale is noted before the pulse can alter it; pulseBack computes from it and
        // the teardown restores it.
        backScale_ = backButton_->scaleX();
        backButton_->addEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::backClicked));
    }
    for (auto& button : rowButtons_) {
        // The press only notes where the finger went down; the click then compares positions to
        // tell a tap from a scroll.
        button->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onRowPress));
        button->addEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onRowClick));
    }

    // 7. The transition on top, so the hub's "open" is seen.
    addChild(tranzition_mc);
}

void dressupScreen::onMoreGames() {
    // Ignored once the closing has begun, so nothing opens over the transition.
    if (!leaving_ && !tornDown_) screenServices::showMoreGames();
}

// ---- the doll -----------------------------------------------------------------------------

std::string dressupScreen::classToDress(const std::string& symbolName) {
    // Library symbols and doll children differ by an underscore before the trailing digits:
    // "HatA12" becomes "HatA_12". Only digits at the very end count, and a name without them just
    // gains a final underscore.
    std::size_t cut = symbolName.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(symbolName[cut - 1]))) --cut;
    return symbolName.substr(0, cut) + "_" + symbolName.substr(cut);
}

void dressupScreen::showItem(Value record, const std::string& key, int number) {
    // The number is recorded even when the doll is missing or lacks that child. Siblings are not
    // hidden here, so a caller that swaps items has to clear the category first.
    record.set(key, number);
    if (number == 0 || !doll_) return;
    const std::string child = key + "_" + std::to_string(number);
    if (auto item = doll_->getChildByName(child)) item->setVisible(true);
    if (auto aux = doll_->getChildByName(child + std::string(AUX))) aux->setVisible(true);
}

void dressupScreen::hideItem(const std::string& key) {
    if (!doll_) return;
    // The walk ends at the first missing number, so a category's children must be numbered from 1
    // without gaps; with 1, 2 and 4 on the doll, 4 would stay visible. The record is left alone,
    // which lets an item be hidden for a while and shown again from it.
    for (int n = 1;; ++n) {
        const std::string child = key + "_" + std::to_string(n);
        auto item = doll_->getChildByName(child);
        if (!item) break;
        item->setVisible(false);
        if (auto aux = doll_->getChildByName(child + std::string(AUX))) aux->setVisible(false);
    }
}

void dressupScreen::rebuildDoll(MovieClip& doll, int pers, const Value& record) {
    // A clean start: all clips go dark, then the body and the recorded items are lit. Children
    // that are not clips keep their visibility.
    for (int i = 0; i < doll.numChildren(); ++i) {
        auto c = doll.getChildAt(i);
        if (dynamic_cast<MovieClip*>(c.get())) c->setVisible(false);
    }
    const char letter = pers == 1 ? 'A' : (pers == 3 ? 'C' : 'B');
    if (auto body = doll.getChildByName(std::string(BODY_PREFIX) + letter)) body->setVisible(true);
    // Built from the arguments and not from the salon's fields, so the result depends only on the
    // doll, number and record passed in.
    std::vector<std::string> keys = Repository::persArray(pers);
    keys.insert(keys.end(), Repository::COMMON_ELEMENTS.begin(), Repository::COMMON_ELEMENTS.end());
    for (const auto& key : keys) {
        Value v = record.get(key);
        if (listHas(Repository::COLORING_ELEMENTS, key)) {
            // A holder shows what the record holds: its paint, or none.
            if (v.isObject()) redrawStrokes(doll, key, v);
            else if (auto* pen = asSprite(doll.getChildByName(key + std::string(HOLDER)).get())) pen->graphics().clear();
            continue;
        }
        // A key that was never set and a recorded 0 both mean that nothing is worn in the
        // category.
        if (v.isNullish()) continue;
        const auto n = v.toInt();
        if (n == 0) continue;
        const std::string child = key + "_" + std::to_string(n);
        auto item = doll.getChildByName(child);
        if (!item) continue;  // a recorded item the doll lacks
        item->setVisible(true);
        if (auto aux = doll.getChildByName(child + std::string(AUX))) aux->setVisible(true);
    }
}

// ---- rows and strip -----------------------------------------------------------------------

void dressupScreen::onRowPress(MouseEvent& event) { pressX_ = pointerInSalon(event).x; }

void dressupScreen::onRowClick(MouseEvent& event) {
    if (leaving_ || tornDown_) return;
    // Rows scroll sideways, so only the horizontal distance counts; the strip's handlers compare
    // the vertical one.
    if (!FlickScroller::isTapDistance(pointerInSalon(event).x - pressX_)) return;  // a scroll of the row
    auto* tapped = event.currentTargetAs<MovieClip>();
    if (!tapped) return;
    // All buttons go back to frame 1 before the tapped one gets frame 2, so a single button looks
    // selected.
    for (auto& button : rowButtons_) {
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(button)) clip->gotoAndStop(Value(1));
    }
    tapped->gotoAndStop(Value(2));
    const std::string name = tapped->name();
    buildStrip(name);
    // This is the bare button name, without the doll's letter. It finds the button to tick and is
    // also the frame label that picks the tool's look, while currentCategory holds the full key.
    categoryDraw = name;
}

void dressupScreen::buildStrip(const std::string& base) {
    // Must come before currentCategory changes: an unfinished stroke is undone in the holder that
    // currentCategory names, which is still the old one here.
    putToolAway();
    persName = Repository::persSelected == 1 ? "A" : (Repository::persSelected == 3 ? "C" : "B");
    // Common categories share their items between the dolls and get no letter. For doll 3 a
    // category "Hat" becomes "HatC", but stays "Hat" if it is a common one.
    const std::string letter = listHas(Repository::COMMON_ELEMENTS, base) ? "" : persName;
    currentCategory = base + letter;
    const std::string& key = currentCategory;
    if (bgSlider_) bgSlider_->setVisible(true);

    // Card width and spacing start from the general values; a matching special entry replaces
    // both, and the last match wins.
    double W = Repository::elementsWidth, D = Repository::distanceBetweenObject;
    for (const auto& special : Repository::specialWidthArray) {
        if (special.nume == base) {
            W = special.width;
            D = special.distance;
        }
    }
    if (!mySlider_) return;
    // Old cards lose their listeners and tweens before they leave the strip, so a pulsing swatch
    // does not go on animating after its removal.
    for (int i = 0; i < mySlider_->numChildren(); ++i) {
        auto c = mySlider_->getChildAt(i);
        c->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onItemPress));
        c->removeEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onItemClick));
        c->removeEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onClearClick));
        platform::Tween::killTweensOf(c.get());
    }
    mySlider_->removeChildren();
    // The map is keyed by raw pointers. Entries left behind would outlive their cards, and a new
    // card at the same address could be given an old scale.
    rememberedScales_.clear();
    lastTarget.reset();
    auto& library = platform::Library::current();
    // Added first so that it lies beneath the cards; its size is set at the end, when the strip's
    // full extent is known.
    fillClip_ = library.create(FILL_CLIP);
    if (fillClip_) mySlider_->addChild(fillClip_);

    clearBtn_.reset();
    // The special categories offer no way to take everything off, so they get no clear button and
    // their first card starts at the top of the strip.
    const bool withClear = !listHas(Repository::specialElementsArray, base);
    if (withClear) clearBtn_ = library.create(CLEAR_CATEGORY);
    if (clearBtn_) {
        clearBtn_->setY(STRIP_TOP + clearBtn_->height() / 2);
        mySlider_->addChild(clearBtn_);
        stripHeight_ = clearBtn_->height() + CLEAR_GAP;
        clearBtn_->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onItemPress));
        clearBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onClearClick));
    } else {
        stripHeight_ = STRIP_TOP;
    }

    // While OCHI or SPRANCENE is open, the OCHELARI item is out of the way on the doll but still
    // in the record, from which the other categories bring it back.
    if (base == OCHI || base == SPRANCENE) hideItem(std::string(OCHELARI));
    else showItem(look(), std::string(OCHELARI), static_cast<int>(look().get(OCHELARI).toInt()));

    const bool drawn = isDrawn(key);
    // As with the doll's children, the library's items must be numbered from 1 without gaps; the
    // first missing one ends the strip.
    for (int n = 1;; ++n) {
        auto item = library.create(key + std::to_string(n));
        if (!item) break;
        item->setName(key + std::to_string(n));
        mySlider_->addChild(item);
        const double natural = item->width();
        // Each card is scaled evenly to width W: a 200 wide item with W at 100 gets scale 0.5. The
        // height is read afterwards, since the layout needs the scaled one.
        if (natural > 0) item->setScale(W / natural);  // an empty item keeps its scale
        const double h = item->height();
        // stripHeight_ sums heights only, so the gaps are added as D times k. Without a clear
        // button, cards 80 high and D at 10 put the first at top + 40 and the second at top + 80 +
        // 40 + 10, which is 90 lower. With the button k starts at 1, leaving a gap below it as
        // well.
        const int k = withClear ? n : n - 1;
        item->moveTo(-W / 2, stripHeight_ + h / 2 + D * k);
        stripHeight_ += h;
        // Remembered after the fit to W and before any pulse, so this is the scale a swatch
        // returns to.
        rememberedScales_[item.get()] = item->scaleX();
        if (auto* box = dynamic_cast<DisplayObjectContainer*>(item.get())) box->setMouseChildren(false);
        // Reached once per card, which is harmless because both zooms aim at fixed targets. A
        // category without items leaves the doll's zoom as it was.
        if (drawn) {
            zoomIn();
        } else {
            zoomOut();
            if (makeupHolder_) makeupHolder_->setAlpha(0);
        }
        item->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onItemPress));
        item->addEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onItemClick));
    }
    if (fillClip_) {
        // Measured in the strip's own space after the last card is placed; earlier it would miss
        // the cards still to come.
        auto b = mySlider_->getBounds(mySlider_.get());
        fillClip_->setWidth(b.width);
        fillClip_->setHeight(b.height);
    }
    // A strip that was scrolled away in the last category glides back to its upper limit.
    platform::Tween::to(mySlider_, STRIP_TWEEN_SECONDS, TweenOptions().set("y", com::utils::CustomSliderVertical::topLimit));
}

void dressupScreen::onItemPress(MouseEvent& event) { pressY_ = pointerInSalon(event).y; }

void dressupScreen::onItemClick(MouseEvent& event) {
    if (leaving_ || tornDown_) return;
    if (!FlickScroller::isTapDistance(pointerInSalon(event).y - pressY_)) return;  // a scroll of the strip
    auto* item = event.currentTargetAs<DisplayObject>();
    if (!item) return;
    // The name set by buildStrip, key plus number, decides the path: a drawn category takes up the
    // brush, the others dress the doll.
    if (isDrawn(publicMethods::getName(item->name()))) swatchTap(*item);
    else pickItem(item->name());
}

void dressupScreen::onClearClick(MouseEvent& event) {
    if (leaving_ || tornDown_) return;
    if (!FlickScroller::isTapDistance(pointerInSalon(event).y - pressY_)) return;
    // The record is set to 0 before the paint goes. If a stroke is still open, clearPaint ends it
    // by showing the record again, and the old paint would come back were it still stored.
    clearCategory(currentCategory);
    if (isDrawn(currentCategory)) clearPaint();
}

void dressupScreen::clearCategory(const std::string& key) {
    hideItem(key);
    // 0 stands for nothing worn and for no paint alike; rebuildDoll reads it both ways.
    look().set(key, 0);
}

void dressupScreen::pickItem(const std::string& symbolName) {
    if (!doll_) return;
    const std::string key = publicMethods::getName(symbolName);
    const int n = publicMethods::getNumber(symbolName);
    auto x = doll_->getChildByName(classToDress(symbolName));
    // Leaving here keeps a repeated tap on the worn item from playing sounds, sparkling or moving
    // the voice count.
    if (!x || x->visible()) return;  // no such child, or already worn

    tick();
    // A voice is played on every second item put on, and skipped when the chosen sound does not
    // exist.
    if (elemSelectRepeat % 2 == 0) {
        const std::string voice = std::string(VOICE) + std::to_string(platform::Random::between(1, VOICE_COUNT));
        if (platform::Sound::byName(voice)) com::sounds::FxSound::PlaySound(voice, 1);
    }
    ++elemSelectRepeat;
    clearCategory(key);
    // ROCHII excludes TOP and BOTTOM, and either of those excludes ROCHII. The clearing is done
    // before the new item is shown.
    if (key == ROCHII) {
        clearCategory(std::string(TOP));
        clearCategory(std::string(BOTTOM));
    } else if (key == TOP || key == BOTTOM) {
        clearCategory(std::string(ROCHII));
    }
    startBurst(*x);
    x->setVisible(true);
    Value record = look();
    // TOP and BOTTOM are never worn alone: the missing half is filled with item 1. Picking TOP 3
    // while ROCHII 5 is worn sets ROCHII to 0, finds BOTTOM at 0 and makes it 1, and ends with TOP
    // 3.
    if (key == TOP && record.get(BOTTOM).toInt() == 0) showItem(record, std::string(BOTTOM), 1);
    if (key == BOTTOM && record.get(TOP).toInt() == 0) showItem(record, std::string(TOP), 1);
    if (auto aux = doll_->getChildByName(classToDress(symbolName) + std::string(AUX))) aux->setVisible(true);
    // Written last, after clearCategory has set this same key to 0.
    record.set(key, n);
}

void dressupScreen::startBurst(const DisplayObject& item) {
    auto star = platform::make<com::particleEffect::StarOn>();
    addChild(star);
    star->setMouseEnabled(false);
    star->setMouseChildren(false);
    // The item's place is turned from the doll's space into the salon's with the doll's present
    // scale: x 50 at scale 2 on a doll at 300 gives 400.
    star->StartEmit(item.x() * doll_->scaleX() + doll_->x(), item.y() * doll_->scaleY() + doll_->y());
    star->StopEmit();
    lastStar_ = star;
    // Kept until the teardown, so that bursts still running can be stopped there.
    bursts_.push_back(star);
}

void dressupScreen::tick() {
    auto button = currentButton();
    auto* box = dynamic_cast<DisplayObjectContainer*>(button.get());
    auto bifa = box ? box->getChildByName(BIFA) : nullptr;
    // A tick that already shows ends the matter, so a category counts once however many items are
    // tried in it.
    if (!bifa || bifa->visible()) return;
    com::sounds::FxSound::PlaySound(std::string(CLING), 1);
    bifa->setVisible(true);
    --bifeNumber;
    awardCheck();
}

void dressupScreen::awardCheck() {
    // Since each button is counted down once, 0 is reached by a single tick and the award is not
    // repeated.
    if (bifeNumber != 0) return;
    pulseBack(true);
    const std::string award(makeupMode_ ? STYLING : FABDRESSES);
    if (auto& gifts = screenServices::myGifts()) gifts->showAwardPanel(award);
    // Recorded even when there is no gifts object to show the panel.
    Repository::showAwardFor = award;
}

void dressupScreen::pulseBack(bool grow) {
    if (!backButton_ || tornDown_) return;
    // Both ends of the swing come from the stored scale, so repeated pulses do not drift.
    const double to = grow ? backScale_ * PULSE_SCALE : backScale_;
    // Each tween's end starts the opposite one, without limit. The weak pointer keeps this chain
    // from holding the screen alive, and tornDown_ breaks it.
    std::weak_ptr<DisplayObject> weak = self();
    Value options = Value::record({{"endFunction", Value(platform::Function([weak, grow](const platform::List&) {
                                        if (auto me = std::static_pointer_cast<dressupScreen>(weak.lock())) me->pulseBack(!grow);
                                        return Value();
                                    }))}});
    myAnimator->add(backButton_, PULSE_MS, Value::record({{"scaleX", to}, {"scaleY", to}}), options);
}

// ---- brush colouring ----------------------------------------------------------------------

void dressupScreen::zoomIn() {
    if (!doll_) return;
    // Targets are computed from the resting pose and not from the present one, so calling this
    // again while zoomed does not enlarge the doll further.
    platform::Tween::to(doll_, ZOOM_SECONDS,
                        TweenOptions()
                            .set("x", rest_.x + ZOOM_DX)
                            .set("y", rest_.y + ZOOM_DY)
                            .set("scaleX", rest_.scaleX * ZOOM_FACTOR)
                            .set("scaleY", rest_.scaleY * ZOOM_FACTOR));
    hideItem(std::string(OCHELARI));
}

void dressupScreen::zoomOut() {
    if (!doll_) return;
    platform::Tween::to(doll_, ZOOM_SECONDS,
                        TweenOptions().set("x", rest_.x).set("y", rest_.y).set("scaleX", rest_.scaleX).set("scaleY", rest_.scaleY));
}

// Swings between the resting scale and PULSE_SCALE times it, each finished tween starting its
// opposite. The callback holds only weak pointers, so a removed card or a closed screen is not
// kept alive by it.
void dressupScreen::pulse(const std::shared_ptr<DisplayObject>& target, bool grow) {
    if (!target || tornDown_) return;
    const double s = rememberedScale(target.get());
    std::weak_ptr<DisplayObject> weakTarget = target;
    std::weak_ptr<DisplayObject> weakMe = self();
    platform::Tween::to(target, SWATCH_PULSE_SECONDS,
                        TweenOptions()
                            .set("scaleX", grow ? s * PULSE_SCALE : s)
                            .set("scaleY", grow ? s * PULSE_SCALE : s)
                            .onComplete([weakTarget, weakMe, grow] {
                                auto me = std::static_pointer_cast<dressupScreen>(weakMe.lock());
                                auto t = weakTarget.lock();
                                if (!me || !t || me->tornDown_) return;
                                // The swing goes on only for the selected swatch, or for the tool
                                // while it is at rest. Clearing toolPulsing_ therefore lets the
                                // running tween finish and starts no other.
                                const bool goOn = t == me->lastTarget || (t == me->myDrawElem && me->toolPulsing_);
                                if (goOn) me->pulse(t, !grow);
                            }));
}

void dressupScreen::stopSwatchPulse() {
    if (!lastTarget) return;
    // lastTarget is emptied before the tween is killed, so a completion cannot take the old swatch
    // for the selected one. Killing leaves the scale in mid-swing, hence the restore.
    auto previous = std::move(lastTarget);
    lastTarget.reset();
    platform::Tween::killTweensOf(previous.get());
    previous->setScale(rememberedScale(previous.get()));
}

void dressupScreen::swatchTap(DisplayObject& swatch) {
    tick();
    if (makeupHolder_) makeupHolder_->setAlpha(1);
    // The old swatch has to be stopped before lastTarget is replaced, or nothing would put its
    // scale back.
    stopSwatchPulse();
    lastTarget = swatch.self();
    pulse(lastTarget, true);

    putToolAway();
    myDrawElem = platform::Library::current().createAs<MovieClip>(DRAW_ELEM);
    if (myDrawElem) {
        addChild(myDrawElem);
        // The tool was just added on top; the swap gives it the menu's former depth and puts the
        // menu above it.
        if (auto menu = platform::child<DisplayObject>(*this, MENU)) swapChildren(myDrawElem, menu);
        // Stored before the first pulse, which takes its two end sizes from this entry.
        rememberedScales_[myDrawElem.get()] = myDrawElem->scaleX();
        toolPulsing_ = true;
        pulse(myDrawElem, true);
        myDrawElem->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onToolPress));
        myDrawElem->moveTo(TOOL_REST_X, TOOL_REST_Y);
        myDrawElem->gotoAndStop(Value(categoryDraw));
        myDrawElem->setMouseEnabled(false);
    }

    auto holder = holderOf(currentCategory);
    auto* pen = asSprite(holder.get());
    if (!pen) return;
    holder->setVisible(true);
    clipToPlaced(*holder);
    pattern_ = patternBitmap(swatch.name());
    // The line style comes first, because the bitmap style applies to the line already set. If no
    // pattern could be made, the plain line remains.
    pen->graphics().lineStyle(BRUSH_WIDTH);
    if (pattern_) pen->graphics().lineBitmapStyle(pattern_, platform::Matrix{}, false, true);
    const double sx = makeupHolder_ ? makeupHolder_->x() : 0.0;
    const double sy = makeupHolder_ ? makeupHolder_->y() : 0.0;
    pen->graphics().moveTo(sx, sy);
}

void dressupScreen::onToolPress(MouseEvent&) {
    // Refuses a second press during a stroke, which would otherwise add the listeners again.
    if (!myDrawElem || drawing_ || tornDown_ || leaving_) return;
    toolPulsing_ = false;
    drawing_ = true;
    addEventListener(Event::ENTER_FRAME, platform::listener(this, &dressupScreen::onDrawFrame));
    if (auto* s = stage()) {
        // The release is heard on the stage because the finger may lift away from the tool. The
        // stage is kept so that the listener can be taken off even after the salon has left it.
        releaseStage_ = s->self();
        releaseStage_->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &dressupScreen::onStageRelease));
    }
}

void dressupScreen::onDrawFrame(Event&) {
    if (!drawing_ || !myDrawElem || !doll_) return;
    myDrawElem->moveTo(mouseX(), mouseY());
    auto holder = holderOf(currentCategory);
    auto* pen = asSprite(holder.get());
    if (!pen) return;
    auto tip = myDrawElem->getChildByName(HIT_ZONE);
    // The holder lies inside the scaled doll, while the tip's offset is in the tool's units, so it
    // is divided by the doll's scale: 30 at scale 1.5 becomes 20. A tool without a hit zone paints
    // at the pointer itself.
    const double tx = tip && doll_->scaleX() != 0 ? tip->x() / doll_->scaleX() : 0.0;
    const double ty = tip && doll_->scaleY() != 0 ? tip->y() / doll_->scaleY() : 0.0;
    pen->graphics().lineTo(holder->mouseX() + tx, holder->mouseY() + ty);
}

void dressupScreen::onStageRelease(MouseEvent&) {
    if (!drawing_) return;
    // The stroke is stored first; only then does the tool go back to its resting place and pulse
    // again.
    endStroke(true);
    if (myDrawElem) {
        toolPulsing_ = true;
        pulse(myDrawElem, true);
        myDrawElem->moveTo(TOOL_REST_X, TOOL_REST_Y);
    }
}

// The drawing loop and the release listener end; the holder's paint is then either stored in
// the look record, as a finished stroke, or dropped, the holder showing the record again. So the
// holder and the record never part, whatever cut the stroke short.
void dressupScreen::endStroke(bool store) {
    // The flag is saved before it is cleared. With no stroke open the call merely removes
    // listeners and changes neither paint nor record, which is why leaving and teardown can call
    // it freely.
    const bool wasDrawing = drawing_;
    drawing_ = false;
    removeEventListener(Event::ENTER_FRAME, platform::listener(this, &dressupScreen::onDrawFrame));
    if (releaseStage_) releaseStage_->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &dressupScreen::onStageRelease));
    releaseStage_.reset();
    if (!wasDrawing || !doll_) return;
    auto holder = holderOf(currentCategory);
    if (!holder) return;
    if (store) {
        // The holder's whole paint is stored, earlier strokes included, so the new value replaces
        // the old one and is not added to it.
        look().set(currentCategory, readStrokes(*holder));
        return;
    }
    const Value recorded = look().get(currentCategory);
    if (recorded.isObject()) redrawStrokes(*doll_, currentCategory, recorded);
    else if (auto* pen = asSprite(holder.get())) pen->graphics().clear();
}

void dressupScreen::putToolAway() {
    // A stroke in progress ends without being stored.
    endStroke(false);
    toolPulsing_ = false;
    if (!myDrawElem) return;
    // The field is emptied before the tween is killed, so that a pulse callback no longer
    // recognises the tool and does not start again.
    auto tool = std::move(myDrawElem);
    myDrawElem.reset();
    tool->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onToolPress));
    platform::Tween::killTweensOf(tool.get());
    if (auto* parent = tool->parent()) parent->removeChild(tool);
}

void dressupScreen::clearPaint() {
    // Clears only what is seen; the record is the caller's part and must already be 0.
    if (auto* pen = asSprite(holderOf(currentCategory).get())) pen->graphics().clear();
    putToolAway();
    if (makeupHolder_) makeupHolder_->setAlpha(0);
    stopSwatchPulse();
}

std::shared_ptr<platform::BitmapData> dressupScreen::patternBitmap(const std::string& swatchName) {
    const bool blush = publicMethods::getName(swatchName) == BLUSH;
    // A blush swatch paints with a separate symbol, its own name plus the suffix, while the other
    // swatches serve as their own pattern.
    auto pattern = platform::Library::current().create(blush ? swatchName + std::string(STAGE_SUFFIX) : swatchName);
    if (!pattern) return nullptr;
    // Rounded up so that a partly covered last column or row is kept: a width of 40.2 gives 41
    // pixels. Sizes that are empty or above the bitmap limit give no pattern.
    const int w = static_cast<int>(std::ceil(pattern->width()));
    const int h = static_cast<int>(std::ceil(pattern->height()));
    if (w < 1 || h < 1 || w > platform::BitmapData::MAX_DIMENSION || h > platform::BitmapData::MAX_DIMENSION) return nullptr;
    // Filled with transparent black, so gaps in the pattern stay see-through in the line.
    auto bitmap = std::make_shared<platform::BitmapData>(w, h, true, 0x00000000);
    bitmap->draw(*pattern);
    return bitmap;
}

Value dressupScreen::readStrokes(const DisplayObject& holder) {
    const auto* pen = dynamic_cast<const platform::Sprite*>(&holder);
    // An empty holder is stored as 0, the same value clearing writes, so a record never holds an
    // empty drawing.
    if (!pen || pen->graphics().empty()) return Value(0);
    auto strokes = platform::make<platform::Shape>();
    // Copied into a separate shape, because the holder's graphics are cleared and redrawn later
    // while the record has to keep its strokes.
    strokes->graphics().copyFrom(pen->graphics());
    return Value(strokes);
}

void dressupScreen::redrawStrokes(MovieClip& doll, const std::string& key, const Value& strokes) {
    auto data = strokes.as<platform::Shape>();
    auto holder = doll.getChildByName(key + std::string(HOLDER));
    auto* pen = asSprite(holder.get());
    // A record that is not a shape, or a doll without this holder, leaves everything as it was.
    if (!data || !pen) return;
    clipToPlaced(*holder);
    holder->setVisible(true);
    // Cleared first, or the stored strokes would be laid over the same paint already there.
    pen->graphics().clear();
    std::vector<platform::GraphicsCommand> entries = data->graphics().readGraphicsData();
    for (auto& entry : entries) {
        // Smoothing is switched on in the local list of commands, just before it is drawn.
        if (entry.bitmap) entry.smooth = true;
    }
    pen->graphics().drawGraphicsData(entries);
}

// ---- leaving ------------------------------------------------------------------------------

void dressupScreen::backClicked() {
    if (leaving_ || tornDown_) return;
    // Set before anything else, so that further taps and presses are ignored while the curtains
    // close.
    leaving_ = true;
    // Leaving with the finger still down ends the stroke there, kept as painted: nothing is
    // drawn under the closing curtains.
    endStroke(true);
    Repository::showMG = true;
    // On the stage the transition covers everything and is no longer among the salon's children,
    // so the teardown has to remove it separately.
    if (auto* s = stage()) s->addChild(tranzition_mc);
    else addChild(tranzition_mc);
    // Listening begins before the clip plays, so the closing event cannot be missed.
    tranzition_mc->addEventListener(CLOSED, platform::listener(this, &dressupScreen::onClosed));
    tranzition_mc->gotoAndPlay(Value(std::string(CLOSE)));
}

void dressupScreen::onClosed(Event&) {
    if (tornDown_) return;
    // The teardown is handed over as a callback together with the two follow-up calls, so it does
    // not run directly from here.
    screenServices::closed(*this, addVillage_, destroyParent_, screenServices::Order::VillageFirst,
                           [this] { destroyDressup(); });
}

void dressupScreen::destroyDressup() {
    if (tornDown_) return;
    // Raised first: pulse, pulseBack and the event handlers test it, so nothing that fires during
    // the steps below can start new work.
    tornDown_ = true;
    // This salon's tweens only, while the doll is still inside characterHolder.
    platform::Tween::killTweensOfSubtree(*this);
    // The transition normally hangs on the stage by now, outside this salon's subtree, so the call
    // above does not reach it.
    if (tranzition_mc) platform::Tween::killTweensOfSubtree(*tranzition_mc);
    // The back button's pulse runs in this animator and not in Tween, and would survive the calls
    // above.
    myAnimator->flush();
    removeEventListener(Event::ADDED_TO_STAGE, platform::listener(this, &dressupScreen::onAddedToStage));
    for (auto& button : rowButtons_) {
        button->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &dressupScreen::onRowPress));
        button->removeEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onRowClick));
    }
    rowButtons_.clear();
    if (backButton_) {
        backButton_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::backClicked));
        // The pulse may have been cut short at an enlarged size.
        backButton_->setScale(backScale_);
    }
    if (moreGamesBtn_) moreGamesBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &dressupScreen::onMoreGames));
    // A stroke that the teardown cuts short is kept as painted, the tool then put away.
    endStroke(true);
    putToolAway();
    lastTarget.reset();
    for (auto& burst : bursts_) {
        if (auto star = std::dynamic_pointer_cast<com::particleEffect::StarOn>(burst)) star->megaStopEmit();
    }
    bursts_.clear();
    lastStar_.reset();
    auto menu = Repository::CURRENT_MENU.lock();
    // The shared menu reference is dropped only if it points into this salon, not when another
    // screen has already set its own. It has to be tested before removeChildren, after which the
    // menu is no longer contained here.
    if (menu && contains(menu.get())) Repository::CURRENT_MENU.reset();
    removeChildren();
    if (tranzition_mc) {
        tranzition_mc->removeEventListener(CLOSED, platform::listener(this, &dressupScreen::onClosed));
        tranzition_mc->stop();
        if (auto* parent = tranzition_mc->parent()) parent->removeChild(tranzition_mc);
    }
    // Removing the children above leaves the doll inside its holder. It is detached only if that
    // holder is still its parent, since the next screen may already have taken it.
    if (doll_ && characterHolder_ && doll_->parent() == characterHolder_.get()) characterHolder_->removeChild(doll_);
    // Only this screen's reference goes; the Repository keeps the doll for later screens.
    doll_.reset();
}

}  // namespace com::screens

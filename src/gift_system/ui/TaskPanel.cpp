/*
 * Builds a panel of task pictures in a swipe list and turns a tap into one answer to its owner.
 * construct keeps the callbacks, wraps the frame pictures, fills the list, lays the parts out
 * around the panel picture and then adds the listeners. The list is filled before the layout
 * because its size and the first item's height feed the positions. The close button, a done mark
 * and a task share a single answer, so the first of them wins. deconstruct undoes the build once
 * and silences later answers.
 */
#include "gift_system/ui/TaskPanel.h"

#include <cmath>

#include "gift_system/data/CookieData.h"
#include "gift_system/ui/CustomSliderVertical.h"
#include "gift_system/utils/LayoutKnobs.h"
#include "gift_system/utils/PublicMethods.h"
#include "platform/core/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/scroll/FlickScroller.h"

namespace gift_system::ui {

using platform::MouseEvent;
using utils::LayoutKnobs;
using utils::PublicMethods;

void TaskPanel::construct(platform::Stage* stageRef, const assetsManagement::ImageList& images,
                          const std::vector<std::string>& tasksArray, TaskCallback taskChosen, Callback close,
                          std::shared_ptr<data::CookieData> tasksStore, Callback doneTask) {
    // A panel is built at most once: a second call, or one after deconstruct, changes nothing and
    // answers nothing.
    if (constructed_ || takenDown()) return;
    constructed_ = true;
    setStage(stageRef);
    tasksArray_ = tasksArray;
    taskChosen_ = std::move(taskChosen);
    close_ = std::move(close);
    tasksStore_ = std::move(tasksStore);
    doneTask_ = std::move(doneTask);

    if (images.empty()) {
        log(NO_IMAGES);
        answerOnce(close_);
        return;
    }
    // On false, wrapFrame has already answered close, which may have dropped the panel, so nothing
    // of it is touched from here. built_ stays false, which tells deconstruct that there is no
    // list to undo.
    if (!wrapFrame(images)) return;
    buildList(images);

    addChild(background_);
    addChild(pannel_);
    addChild(title_);
    addChild(closeBtn_);
    addChild(list_);
    window_ = platform::make<platform::Shape>();
    addChild(window_);

    layOut();
    listen();
    cutAllToWholePixels();
    // Set only once the list and the listeners exist, since deconstruct reads it to decide whether
    // to undo them.
    built_ = true;
    // After the cut, so that the list slides between the limits it will rest at.
    list_->initAssets(areaHeight_);

    addCover(*background_);
    addOpening();
}

bool TaskPanel::wrapFrame(const assetsManagement::ImageList& images) {
    // findRequired answers in the order of the keys, so these slots must stand in the same order
    // as the key list below.
    std::shared_ptr<platform::Sprite>* slots[] = {&background_, &pannel_, &title_, &closeBtn_};
    // Nothing is wrapped until all four are known to be there: a failed panel leaves the
    // pictures where they were.
    const auto found = findRequired(images, {BACKGROUND, PANNEL, TITLE, CLOSE_BTN}, CANT_SHOW);
    if (found.empty()) {
        answerOnce(close_);
        return false;
    }
    for (std::size_t i = 0; i < found.size(); ++i) *slots[i] = wrap(*found[i]);
    return true;
}

void TaskPanel::buildList(const assetsManagement::ImageList& images) {
    list_ = platform::make<CustomSliderVertical>();
    // Without a store every task counts as still to do.
    auto done = [this](const std::string& task) { return tasksStore_ && tasksStore_->flag(task); };

    // Tasks still to do, then the done ones, each group in the order of the pictures.
    for (const bool doneGroup : {false, true}) {
        // The order of the pictures decides, not that of tasksArray_: pictures A, B, C with A done
        // give the items B, C, A.
        for (const auto& record : images) {
            if (!record.image) continue;
            for (const auto& task : tasksArray_) {
                if (record.name == task && done(task) == doneGroup) addItem(record);
            }
        }
    }

    for (const auto& record : images) {
        if (!record.image) continue;
        for (const auto& task : tasksArray_) {
            if (record.name != task + std::string(DONE_SUFFIX)) continue;
            auto mark = wrap(record);
            listImages_.push_back(record.image);
            // The items are all placed by now, so a mark can copy its task's position; for a task
            // "Jump" the mark's picture is named "JumpOk".
            for (const auto& item : items_) {
                if (item->name() == task) mark->moveTo(item->x(), item->y());
            }
            list_->addChild(mark);
            marks_.push_back(mark);
        }
    }

    // A done task shows its mark in its own slot; a task to do shows its picture.
    for (const auto& task : tasksArray_) {
        const bool isDone = done(task);
        for (const auto& mark : marks_) {
            if (mark->name() == task + std::string(DONE_SUFFIX) && !isDone) mark->setVisible(false);
        }
        for (const auto& item : items_) {
            if (item->name() == task && isDone) item->setVisible(false);
        }
    }
}

void TaskPanel::addItem(const assetsManagement::ImageObject& record) {
    auto item = wrap(record);
    // Remembered so that deconstruct can put the shared picture back at (0, 0).
    listImages_.push_back(record.image);
    const double h = item->height();
    // Centred on the list's own x = 0, which layOut sets on the middle of the panel picture.
    item->setX(-item->width() / 2.0);
    if (items_.empty()) {
        firstItemHeight_ = h;
        item->setY(0.0);
    } else {
        const auto& previous = items_.back();
        // After an item at y = 0 with height 80, one that is 100 high lands at 0 + 80 + 0.25 * 100
        // = 105.
        item->setY(previous->y() + previous->height() + ITEM_GAP_SHARE * h);
    }
    list_->addChild(item);
    items_.push_back(item);
}

void TaskPanel::layOut() {
    const auto& knobs = LayoutKnobs::task;

    const auto backgroundOffset = LayoutKnobs::offsetOf(knobs.BackgroundPoz);
    background_->moveTo(PublicMethods::centredX(background_->width()) + backgroundOffset.moveX,
                        PublicMethods::centredY(background_->height()) + backgroundOffset.moveY);
    // The background gets its offset before this correction, the panel picture only after its own,
    // so changing either order changes what the layout settings mean on a show-all stage.
    PublicMethods::arrangeByWith(*background_, showAll());

    PublicMethods::centre(*pannel_);
    PublicMethods::arrangeByWith(*pannel_, showAll());
    const auto pannelOffset = LayoutKnobs::offsetOf(knobs.PannelPoz);
    pannel_->moveTo(pannel_->x() + pannelOffset.moveX, pannel_->y() + pannelOffset.moveY);
    // Read once the panel picture is corrected and shifted: the button, title, list and window are
    // measured from these four values and get no correction of their own.
    const double px = pannel_->x();
    const double py = pannel_->y();
    const double pw = pannel_->width();
    const double ph = pannel_->height();

    const auto closeOffset = LayoutKnobs::offsetOf(knobs.CloseBtnPoz);
    // Centres the button on the panel's top right corner: with px = 100, pw = 400 and a button 40
    // wide, x = 480, so it spans 480 to 520 around the corner at 500.
    closeBtn_->moveTo(px + pw - closeBtn_->width() / 2.0 + closeOffset.moveX,
                      py - closeBtn_->height() / 2.0 + closeOffset.moveY);

    const double titlePercent = LayoutKnobs::percentOr(knobs.TitlePoz, LayoutKnobs::TITLE_PERCENT);
    // Centres the title in a band at the panel's top that is titlePercent of its height: with ph =
    // 400, 20 percent and a title 30 high, y = py + 40 - 15.
    title_->moveTo(px + std::abs(pw - title_->width()) / 2.0,
                   py + ph * titlePercent / 2.0 / 100.0 - title_->height() / 2.0);
    const double titleBottom = title_->y() + title_->height();

    const double gap = LayoutKnobs::sliderGap(firstItemHeight_);
    list_->moveTo(px + pw / 2.0, titleBottom + gap);
    // The list starts at its upper limit; botLimit, set at the end, is its y when scrolled up
    // fully. With topLimit 120, a window 300 high, a list 700 high and no SliderPoz, botLimit is
    // 120 + 300 - 700 = -280.
    list_->topLimit = list_->y();

    // The space from the title's bottom to the panel's bottom; the mask below shows only a
    // percentage of it, so 340 at 90 percent gives a window 306 high.
    areaHeight_ = std::abs(py + ph - titleBottom);

    const double windowHeight =
        areaHeight_ * LayoutKnobs::percentOr(knobs.SliderMaskPoz, LayoutKnobs::MASK_PERCENT) / 100.0;
    window_->graphics().beginFill(0xFFFFFF);
    window_->graphics().drawRect(0, 0, pw, windowHeight);
    window_->graphics().endFill();
    window_->moveTo(px, titleBottom);
    list_->setMask(window_);

    // Beneath the items, so a press between two of them still moves the list.
    const double listWidth = list_->width();
    const double listHeight = list_->height();
    pressArea_ = platform::make<platform::Shape>();
    pressArea_->graphics().beginFill(0x000000, 0.0);
    // Starts half a width to the left because the items are centred on x = 0. The size was read
    // before this shape joined the list.
    pressArea_->graphics().drawRect(-listWidth / 2.0, 0, listWidth, listHeight);
    pressArea_->graphics().endFill();
    list_->addChildAt(pressArea_, 0);

    // With a gap setting the list's bottom meets the window's bottom when scrolled up fully.
    list_->botLimit = list_->topLimit + windowHeight - listHeight - (knobs.SliderPoz ? gap : 0.0);
}

void TaskPanel::cutAllToWholePixels() {
    for (const auto& part : childrenSnapshot()) {
        if (part->isContainer()) cutToWholePixels(*part);
    }
    for (const auto& part : list_->childrenSnapshot()) {
        if (part->isContainer()) cutToWholePixels(*part);
    }
    // The limits lose their fractions like the parts do; trunc goes towards zero, so -280.6
    // becomes -280.
    list_->topLimit = std::trunc(list_->topLimit);
    list_->botLimit = std::trunc(list_->botLimit);
}

void TaskPanel::listen() {
    closeBtn_->addEventListener(MouseEvent::CLICK, platform::listener(this, &TaskPanel::onCloseTap));
    list_->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &TaskPanel::onListPress));
    list_->addEventListener(MouseEvent::CLICK, platform::listener(this, &TaskPanel::onListTap));
}

void TaskPanel::onCloseTap() { answerOnce(close_); }

void TaskPanel::onListPress(platform::Event& event) {
    if (const auto* mouse = dynamic_cast<const MouseEvent*>(&event)) {
        // Kept in the panel's coordinates, not the list's, because the list itself moves under the
        // finger and would hide the distance dragged.
        pressY_ = globalToLocal({mouse->stageX(), mouse->stageY()}).y;
    }
}

void TaskPanel::onListTap(platform::Event& event) {
    const auto* mouse = dynamic_cast<const MouseEvent*>(&event);
    if (!mouse) return;
    // A finger that moved the list further than this was dragging, not choosing.
    const double releaseY = globalToLocal({mouse->stageX(), mouse->stageY()}).y;
    if (!platform::FlickScroller::isTapDistance(releaseY - pressY_)) return;
    auto* target = event.targetAs<platform::DisplayObject>();
    // Only a direct child of the list can be a choice; a tap whose target is the list itself
    // chooses nothing.
    if (!target || target == list_.get() || target->parent() != list_.get()) return;
    const std::string name = target->name();
    if (name.find(DONE_SUFFIX) != std::string::npos) {
        answerOnce(doneTask_);
    } else {
        gotoTaskFunction(name);
    }
}

// Uses up the same single answer as the close button and the done marks, so a name passed after
// one of those goes nowhere.
void TaskPanel::gotoTaskFunction(const std::string& name) { answerOnce(taskChosen_, name); }

void TaskPanel::deconstruct() {
    if (!beginTakeDown()) return;
    if (!built_) {
        // Nothing was laid out (no pictures): there is nothing of the list to undo.
        platform::Log::write(FORCE_DECONSTRUCT);
        removeChildren();
        return;
    }
    closeBtn_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &TaskPanel::onCloseTap));
    list_->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &TaskPanel::onListPress));
    list_->removeEventListener(MouseEvent::CLICK, platform::listener(this, &TaskPanel::onListTap));
    list_->stop();
    stopMoving();
    for (const auto& image : listImages_) image->moveTo(0, 0);
    // The mask is let go before the window leaves the panel, so the list does not keep using a
    // removed shape.
    list_->setMask(nullptr);
    removeChild(window_);
    list_->removeChildren();
    removeChildren();
}

}  // namespace gift_system::ui

/*
 * Builds a library clip from its symbol and fits it to the visible area. A subclass names the
 * symbol at construction and later calls layOut() with its parts; a name the artwork lacks is
 * skipped.
 */
#include "gift_system/ui/CoverScreen.h"

#include "gift_system/utils/PublicMethods.h"
#include "platform/display/Stage.h"
#include "platform/library/Library.h"

namespace gift_system::ui {

using utils::PublicMethods;

CoverScreen::CoverScreen(std::string_view symbol, platform::Stage* stageRef) : stageRef_(stageRef) {
    platform::Library::current().buildInto(*this, symbol);
}

bool CoverScreen::showAll() const {
    // The stage given at construction wins over the one the clip is on; with neither, the answer
    // is false.
    const platform::Stage* s = stageRef_ ? stageRef_ : stage();
    return s && s->scaleMode() == platform::StageScaleMode::ShowAll;
}

void CoverScreen::layOut(std::initializer_list<std::string_view> parts) {
    auto background = getChildByName(BACKGROUND);
    if (background) {
        // Stretched before centring, since a later resize would upset the centred position.
        background->setWidth(PublicMethods::wr);
        background->setHeight(PublicMethods::hr);
    }
    PublicMethods::centre(*this);
    if (background) PublicMethods::centre(*background);
    for (auto name : parts) {
        if (auto part = getChildByName(name)) PublicMethods::centre(*part);
    }
    const bool correct = showAll();
    if (background) PublicMethods::arrangeByWith(*background, correct);
    for (auto name : parts) {
        if (auto part = getChildByName(name)) PublicMethods::arrangeByWith(*part, correct);
    }
}

}  // namespace gift_system::ui

#pragma once
// A screen whose content sits in base coordinates: a scaled clip ("avatar") bound to the
// manager's root, centred on the game area and scaled uniformly by the root's rounded minimum
// ratio at every redraw, with a container whose origin is the top-left corner of the base area.
// A new one enters the screen container at the bottom, below the screen it replaces.

#include <memory>
#include <string_view>

#include "trelk/will/CoreClip.h"
#include "trelk/will/CoreScreen.h"
#include "trelk/will/PillarClip.h"

namespace trelk::will {

class GameScreen : public CoreScreen {
public:
    static constexpr std::string_view AVATAR_NAME = "avatar";
    static constexpr std::string_view NAME_PREFIX = "game_screen-";

    explicit GameScreen(BaseScreenManager* manager);
    ~GameScreen() override;

    [[nodiscard]] std::string className() const override { return "GameScreen"; }

    void create(BaseScreenManager* manager, int index = 0) override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<PillarClip>& getAvatar() const { return avatar; }

    // Where the screen lays out its content, in base coordinates.
    std::shared_ptr<CoreClip> container;

protected:
    std::shared_ptr<PillarClip> avatar;
};

}  // namespace trelk::will

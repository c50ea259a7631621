#pragma once
// A scaled clip: it records where and how large it was placed, in base units, at its first
// stage entry, and on every redraw event of its root places itself at that position times the
// root's ratios and scales itself by them. A clip bound to a root that is not a Pillar never
// redraws. Each one owns a sound queue played through its framework instance's mixer.

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "trelk/will/CoreClip.h"

namespace trelk::force {
class SoundObject;
class SoundManager;
}  // namespace trelk::force

namespace trelk::will {

class Core;
class Pillar;

class PillarClip : public CoreClip {
public:
    static constexpr std::string_view EVENT_RESIZE = "event_resize";
    // Stage entry is heard ahead of the clip's own stage-entry listeners; redraws ahead of
    // the root's own listeners of lower priority.
    static constexpr int STAGE_PRIORITY = 3;
    static constexpr int REDRAW_PRIORITY = 2;

    explicit PillarClip(const std::shared_ptr<Core>& root);
    ~PillarClip() override;

    [[nodiscard]] std::string className() const override { return "PillarClip"; }

    // Records x, y, width, height and both scales as the base placement.
    void engrave();
    // The redraw: translate, resize, onRedraw; nothing without a pillar, when not resizeable,
    // or after the first redraw with resizeOnce.
    virtual void draw(platform::Event* event = nullptr);
    virtual void translate();
    virtual void resize();
    virtual void onRedraw() {}

    [[nodiscard]] bool resizeable() const { return is_resizeable_; }
    // True registers draw on the pillar's redraw event (weakly); false removes it.
    void setResizeable(bool value);
    void clearBaseScaling();
    void registerAndRefresh();

    // Only on the stage: the queue drops what it plays and plays this sound now.
    void playSound(std::string_view soundClass);
    // Appends to the queue and asks the mixer to play it (it goes on if already playing).
    void stackSound(std::string_view soundClass);

    // The root, when it is a Pillar; null otherwise or once the root is gone.
    [[nodiscard]] std::shared_ptr<Pillar> pillar() const { return pillar_.lock(); }
    // The mixer of the framework instance this clip is inside, if any.
    [[nodiscard]] std::shared_ptr<force::SoundManager> findSoundManager() const;
    [[nodiscard]] bool hasRisizedOnce() const { return hasRisizedOnce_gc_; }

    bool constantProportions = true;
    bool resizeOnce = false;
    std::shared_ptr<force::SoundObject> sounds;
    double baseX = 0.0;
    double baseY = 0.0;
    double baseWidth = 0.0;
    double baseHeight = 0.0;
    double baseScaleX = 1.0;
    double baseScaleY = 1.0;

private:
    void onFirstStage(platform::Event& event);
    void onInvalidate(platform::Event& event);

    bool is_resizeable_ = true;
    std::weak_ptr<Pillar> pillar_;
    bool hasRisizedOnce_gc_ = false;
};

using PillarClipPtr = std::shared_ptr<PillarClip>;

}  // namespace trelk::will

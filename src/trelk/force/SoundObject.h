#pragma once
// A queue of library sounds played one after another through a sound mixer: each completion
// starts the next. Every scaled clip owns one.

#include <deque>
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/media/Sound.h"

namespace trelk::force {

class SoundManager;

class SoundObject : public platform::Object {
public:
    SoundObject() = default;
    [[nodiscard]] std::string className() const override { return "SoundObject"; }

    // Appends a new sound of the library name (a missing name is logged and skipped).
    void addSound(std::string_view soundClass);
    void play(const std::shared_ptr<SoundManager>& mixer);
    void playNext();
    void clear();
    void clearAndAdd(std::string_view soundClass);
    // Drops what the queue was playing and plays this one sound now.
    void rebirth(const std::shared_ptr<SoundManager>& mixer, std::string_view soundClass);

    [[nodiscard]] const std::deque<std::shared_ptr<platform::Sound>>& soundList() const { return soundList_; }
    // The mixer it last played through, or null.
    [[nodiscard]] std::shared_ptr<SoundManager> soundManager() const { return soundManager_.lock(); }

private:
    std::deque<std::shared_ptr<platform::Sound>> soundList_;
    std::weak_ptr<SoundManager> soundManager_;
};

}  // namespace trelk::force

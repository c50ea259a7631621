#include "vorra_store/VORRAStore.h"

#include "platform/core/Log.h"

namespace vorra_store {

VORRAStore::VORRAStore(double game_width, double game_height, platform::DisplayObjectContainer* parent,
                       std::string game_id)
    : gameID(std::move(game_id)), width(game_width), height(game_height), landscape(game_width > game_height),
      parent_(parent) {}

void VORRAStore::startRoulette() { platform::Log::write(NOT_READY); }
void VORRAStore::closeRoulette() { platform::Log::write(NOT_READY); }

}  // namespace vorra_store

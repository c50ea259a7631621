#pragma once
// One entry of the promo interstitial's list: its picture once loaded, the picture's address,
// the link opened on a tap, the promoted game's package id and its index in the list.

#include <string>

#include "platform/display/BitmapData.h"

namespace more_games {

struct Z_Image_Ad {
    platform::BitmapDataPtr bitmap;
    std::string image;
    std::string link;
    std::string apk;
    int id = 0;
};

}  // namespace more_games

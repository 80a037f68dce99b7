/*
 * Turns an app state into fixed text; anything but Background reads "Foreground".
 */
#include "sdks/admob/AdMobTypes.h"

namespace Sdks::AdMob {

std::string_view AppStateName(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

}  // namespace Sdks::AdMob

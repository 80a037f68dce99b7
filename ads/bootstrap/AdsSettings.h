/*
 * Holds two folder names as compile-time string views, so reading them needs no instance of the
 * component.
 */
#pragma once

#include <string_view>

#include "engine/object/Component.h"

namespace OrbAds {

// The package's folder names.
class AdsSettings : public Engine::Component {
    ENGINE_TYPE("OrbAds.AdsSettings")
public:
    static constexpr std::string_view AdsPath = "_OrbAds";
    static constexpr std::string_view MediationPath = "_OrbMediation";
};

}  // namespace OrbAds

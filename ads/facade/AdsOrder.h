#pragma once

#include <cstdint>

namespace Engine {
class Reflector;
}

namespace OrbAds {

// One network of an order string: its letter ("A" AdMob, "I" LevelPlay, "M" MAX) and its
// 1-based place in the string.
struct AdsOrder {
    char Character = '\0';
    int32_t orderNumber = 0;

    AdsOrder() = default;
    AdsOrder(char networkChar, int32_t number) : Character(networkChar), orderNumber(number) {}

    // Content writes the letter as a one-character string: {"Character": "A", "orderNumber": 1}.
    void Reflect(Engine::Reflector& reflector);
};

}  // namespace OrbAds

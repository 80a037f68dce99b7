// Any body of the remote ad-id document is refused with an error that names its address, or
// gives the platform's elements, each checked whole before anything of it is applied.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "ads/config/AdsConfigLoader.h"
#include "engine/core/Text.h"
#include "fuzz/support/FuzzSupport.h"

using GlimmoFuzz::Check;
using OrbAds::AdsConfigLoader;

namespace {

const std::string Url = "https://ids.example/ads.json";

struct TextMember {
    const char* Name;
    std::optional<std::string> OrbAds::AdIdsData::*Read;
};

constexpr TextMember TextMembers[] = {
    {"BannerID", &OrbAds::AdIdsData::BannerID},
    {"LevelPlayKey", &OrbAds::AdIdsData::LevelPlayKey},
    {"InterstitialOrder", &OrbAds::AdIdsData::InterstitialOrder},
    {"RewardedOrder", &OrbAds::AdIdsData::RewardedOrder},
};

// An element passes the check whole or is refused naming a member; one that passes reads every
// string member as its own text and carries switches that read as integers.
void CheckElement(const nlohmann::json& element) {
    if (std::optional<std::string> problem = AdsConfigLoader::ElementProblem(element)) {
        Check(problem->find('"') != std::string::npos,
              "a refused element whose error names no member");
        return;
    }
    const OrbAds::AdIdsData data = AdsConfigLoader::parseIDs(element);
    for (const TextMember& member : TextMembers) {
        auto value = element.find(member.Name);
        if (value != element.end() && value->is_string()) {
            Check(data.*member.Read == value->get<std::string>(),
                  "a string member not read as its text");
        }
    }
    Check(data.InterstitialOrder && data.RewardedOrder,
          "an element that passes without its orders");
    for (const std::optional<std::string>* on :
         {&data.DisableInHouse, &data._50PercentAds, &data.FirstAdMiss}) {
        Check(!*on || Engine::ParseInt32(**on).has_value(),
              "a switch that passes but is no integer");
    }
}

void Read(const std::string& body, std::string_view platformKey) {
    std::optional<nlohmann::json> elements;
    try {
        elements = AdsConfigLoader::PlatformElements(body, Url, platformKey);
    } catch (const std::exception& error) {
        Check(std::string_view(error.what()).find(Url) != std::string_view::npos,
              "a refused document whose error does not name its address");
        return;
    }
    if (!elements) {
        return;
    }
    Check(elements->is_array(), "the platform's elements are not an array");
    for (const nlohmann::json& element : *elements) {
        if (element.is_object()) {
            CheckElement(element);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(GlimmoFuzz::AsText(data, size));
    Read(body, AdsConfigLoader::KEY_ANDROID);
    Read(body, AdsConfigLoader::KEY_IOS);
    return 0;
}

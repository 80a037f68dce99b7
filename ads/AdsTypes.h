#pragma once

namespace Engine {
class TypeRegistry;
}

namespace OrbAds {

// Every component and data-asset type of the ads package, so content can name them.
void RegisterAdsTypes(Engine::TypeRegistry& types);

}  // namespace OrbAds

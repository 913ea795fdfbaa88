#pragma once

#include <string>
#include <vector>

namespace vinto::core::Data::Static {

namespace Chest {
class ChestStaticData;
}

/// General parameters. The first-start chests are granted once per player: the common list on
/// every platform, then the list of the platform the build is for.
struct BaseParamsStaticData {
    std::string Credits;  ///< credits text; not shown anywhere
    std::vector<const Chest::ChestStaticData*> UserFirstInitChests;
    std::vector<const Chest::ChestStaticData*> IosUserFirstInitChests;
    std::vector<const Chest::ChestStaticData*> AndroidUserFirstInitChests;
    std::string IosAppId;  ///< store identifier of the iOS application; not read
};

}  // namespace vinto::core::Data::Static

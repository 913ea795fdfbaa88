#pragma once

#include <string>

namespace vinto::core::Data::Static {
class ResourceStaticData;
}

namespace hexfall {

/// The catalogue's skin named `ident` when it is one of the skins of the game, else the base
/// skin: what travels over the network only ever dresses a character in a real skin.
const vinto::core::Data::Static::ResourceStaticData* RoomSkin(const std::string& ident);

}  // namespace hexfall

#pragma once

#include <string>

#include "core/data/static/base_static_data.hpp"
#include "engine/core/resources.hpp"

namespace vinto::game::Data {

/// The scenery of an area: an optional decor template copied into the scene and the material
/// the scene's water takes.
class AreaConfig : public core::Data::Static::BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    /// None when the area has no decor.
    engine::TemplatePtr DecorTemplate;
    /// Resource path of the water's material ("Materials/Water/Lagoon"); the file exists.
    std::string WaterMaterial;
};

}  // namespace vinto::game::Data

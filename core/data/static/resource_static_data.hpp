#pragma once

#include "core/data/static/base_static_data.hpp"

namespace vinto::core::Data::Static {

/// Anything countable the player can own: the soft currency, character and text skins, the ads
/// disabler. Keys and paths are formed with "Resources" whatever the record's Type.
class ResourceStaticData : public BaseStaticData {
  public:
    using BaseStaticData::BaseStaticData;

    [[nodiscard]] std::string GetTemplateSubFolderName() const override { return "Resources"; }
};

}  // namespace vinto::core::Data::Static

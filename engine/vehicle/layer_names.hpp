#pragma once

#include <string>
#include <vector>

#include "engine/physics/layers.hpp"

namespace engine {
class FieldReader;
}
namespace engine::physics {
struct PhysicsSettings;
}

namespace engine::vehicle {

/// A layer mask as files write it: a list of layer names (["CELL"]), a list of layer numbers,
/// or one whole-number bit mask. Names are resolved against the physics settings when the mask
/// is first needed, so a file can name the project's layers without knowing their numbers.
class LayerMaskField {
  public:
    LayerMaskField() = default;
    explicit LayerMaskField(physics::LayerMask mask) : _mask(mask) {}

    /// Reads the field `name` if present; a value of the wrong form fails with the file's context.
    void Read(FieldReader& fields, const char* name);
    /// The mask, with names looked up in `settings`; a name the settings do not know adds
    /// nothing and is logged as a warning.
    [[nodiscard]] physics::LayerMask Resolve(const physics::PhysicsSettings& settings) const;

  private:
    physics::LayerMask _mask = 0;
    std::vector<std::string> _names;
};

}  // namespace engine::vehicle

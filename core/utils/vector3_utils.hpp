#pragma once

#include "engine/core/math.hpp"

namespace vinto::core::Utils {

class Vector3Utils {
  public:
    /// Signed angle in degrees (-180...180) from v1 to v2 about the normal n; positive turns
    /// right seen from above for n = up. 0 when either vector is zero.
    static float AngleSigned(engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 n);
};

}  // namespace vinto::core::Utils

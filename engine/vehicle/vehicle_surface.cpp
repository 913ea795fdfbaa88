/*
 * Loads the four factors that a ground applies to vehicles, each under its member's own name and
 * without a range check.
 */
#include "engine/vehicle/vehicle_surface.hpp"

#include "engine/core/field_reader.hpp"

namespace engine::vehicle {

void VehicleSurface::Deserialize(FieldReader& fields) {
    fields.Read("steering", steering);
    fields.Read("acceleration", acceleration);
    fields.Read("topSpeed", topSpeed);
    fields.Read("friction", friction);
}

}  // namespace engine::vehicle

#pragma once

namespace vinto::core::Data::Static {

/// Rate-us parameters; the record has no fields (the schedule lives in the game parameters).
struct RateUsParamsStaticData {};

}  // namespace vinto::core::Data::Static

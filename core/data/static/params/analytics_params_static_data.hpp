#pragma once

namespace vinto::core::Data::Static {

/// Analytics parameters; the record has no fields.
struct AnalyticsParamsStaticData {};

}  // namespace vinto::core::Data::Static

#pragma once

#include <string>

namespace vinto::core::Utils {

class TextUtils {
  public:
    /// English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th; 0 and
    /// negative numbers stay plain ("0", "-3").
    static std::string ToOrdinal(int num);
};

}  // namespace vinto::core::Utils

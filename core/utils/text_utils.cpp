/*
 * Builds an English ordinal by choosing the suffix from the last two digits, then from the last
 * one.
 */
#include "core/utils/text_utils.hpp"

namespace vinto::core::Utils {

std::string TextUtils::ToOrdinal(int num) {
    const std::string number = std::to_string(num);
    if (num <= 0)
        return number;
    const int lastTwo = num % 100;
    // Tested before the switch, or 111 would match 111 % 10 = 1 and become "111st".
    if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13)
        return number + "th";
    switch (num % 10) {
        case 1:
            return number + "st";
        case 2:
            return number + "nd";
        case 3:
            return number + "rd";
        default:
            return number + "th";
    }
}

}  // namespace vinto::core::Utils

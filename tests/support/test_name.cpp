/*
 * Turns free text into a legal gtest name of the same length.
 */
#include "tests/support/test_name.hpp"

#include <cctype>

namespace hexfall::test {

std::string TestNameOf(std::string_view text) {
    std::string name(text);
    // The cast matters because isalnum is undefined for negative values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

}  // namespace hexfall::test

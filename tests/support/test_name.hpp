#pragma once

#include <string>
#include <string_view>

namespace hexfall::test {

/// `text` as a parameterised test's name: every character gtest does not allow in a name
/// (anything but letters, digits and '_') becomes '_'.
std::string TestNameOf(std::string_view text);

}  // namespace hexfall::test

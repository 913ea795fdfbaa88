#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace hexfall {

// Checks of command-line values whose failures read like the other usage errors:
// "--frames: expected a whole number, 1 or more".

/// A whole number of 1 or more (decimal digits only).
CLI::Validator PositiveWholeNumber();
/// A finite number of seconds, 0 or more ("nan" and "inf" are refused).
CLI::Validator NonNegativeSeconds();
/// Exactly one of `names`.
CLI::Validator OneOf(const std::vector<std::string>& names);

}  // namespace hexfall

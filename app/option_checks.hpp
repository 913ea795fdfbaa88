#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace hexfall {

// Checks of command-line values whose failures read like the other usage errors:
// "--frames: expected a whole number, 1 or more".

/// A whole number of 1 or more (decimal digits only).
CLI::Validator PositiveWholeNumber();
/// A whole number of 0 or more (decimal digits only).
CLI::Validator WholeNumber();
/// A finite number of seconds, 0 or more ("nan" and "inf" are refused).
CLI::Validator NonNegativeSeconds();
/// A whole number from 0 to 2^64 − 1 (decimal digits only: no sign, no wrap-around).
CLI::Validator SeedNumber();
/// Any text but the empty one; `what` names what is expected ("a folder").
CLI::Validator NotEmpty(const std::string& what);
/// Exactly one of `names`.
CLI::Validator OneOf(const std::vector<std::string>& names);

}  // namespace hexfall

#pragma once

#include <filesystem>

#include "app/options.hpp"

namespace hexfall::test {

/// The options of a headless game on the repository's assets, keeping its data in `dataDir`.
[[nodiscard]] Options HeadlessOptions(const std::filesystem::path& dataDir);

}  // namespace hexfall::test

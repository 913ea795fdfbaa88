/*
 * Builds options for a headless run; fields not set here keep the defaults that Options gives
 * them.
 */
#include "tests/support/headless_options.hpp"

#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

Options HeadlessOptions(const std::filesystem::path& dataDir) {
    Options options;
    options.headless = true;
    options.assetDir = AssetDir();
    options.dataDir = dataDir;
    return options;
}

}  // namespace hexfall::test

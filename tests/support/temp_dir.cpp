/*
 * Creates and removes a test's scratch folder and locates the assets.
 */
#include "tests/support/temp_dir.hpp"

#include <cstdlib>
#include <random>
#include <string>

namespace hexfall::test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        _path = std::filesystem::temp_directory_path() /
                ("hexfall-test-" + std::to_string(rd()) + std::to_string(rd()));
        // False means that the name is taken, so new numbers are drawn.
        if (std::filesystem::create_directory(_path))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path AssetDir() {
    // A non-empty environment variable wins over the compiled-in path.
    if (const char* dir = std::getenv("HEXFALL_ASSET_DIR"); dir && *dir)
        return dir;
    return HEXFALL_ASSET_DIR;
}

}  // namespace hexfall::test

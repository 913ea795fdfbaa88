/*
 * Finds the asset and translation folders by probing the disk, trying a folder derived from the
 * program's own path before the two compiled-in ones, and treats a failed probe as absence instead
 * of throwing.
 */
#include "app/asset_location.hpp"

#include <system_error>

namespace hexfall {

std::vector<std::filesystem::path> AssetDirCandidates(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> candidates;
    // /opt/game/bin/hexfall gives /opt/game/share/hexfall. An empty path would give a relative
    // share/hexfall, which depends on the working directory.
    if (!executable.empty())
        candidates.push_back(executable.parent_path().parent_path() / "share" / "hexfall");
    candidates.emplace_back(HEXFALL_ASSET_DIR);
    candidates.emplace_back(HEXFALL_INSTALLED_ASSET_DIR);
    return candidates;
}

std::filesystem::path FindAssetDir(const std::filesystem::path& executable) {
    for (const std::filesystem::path& dir : AssetDirCandidates(executable)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(dir / "Resources" / "StaticData.json", error))
            return dir;
    }
    return HEXFALL_ASSET_DIR;
}

std::filesystem::path OwnExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty result makes AssetDirCandidates leave out the folder beside the program.
    return error ? std::filesystem::path() : self;
}

std::filesystem::path TranslationDirFor(const std::filesystem::path& assetDir) {
    std::error_code error;
    if (std::filesystem::is_directory(assetDir / "po", error))
        return assetDir / "po";
    return assetDir.parent_path() / "po";
}

}  // namespace hexfall

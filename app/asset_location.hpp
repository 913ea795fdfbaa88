#pragma once

#include <filesystem>
#include <vector>

namespace hexfall {

/// The folders that may hold the game's assets, most specific first, for a program at
/// `executable`: share/hexfall beside the program's own bin/ (an installed copy, wherever its
/// prefix was moved), the source tree's assets/ the build was made from (running from the build
/// tree), and the install prefix's share/hexfall it was configured with.
std::vector<std::filesystem::path> AssetDirCandidates(const std::filesystem::path& executable);

/// The first candidate that holds Resources/StaticData.json; the build tree's assets/ when none
/// does, so the error that follows names a real place to look.
std::filesystem::path FindAssetDir(const std::filesystem::path& executable);

/// This process's own program file (/proc/self/exe), or an empty path where that is unknown.
std::filesystem::path OwnExecutable();

/// The folder of the translations (*.po) for an asset folder: po/ inside it (installed), else
/// po/ beside it (the source tree keeps po/ next to assets/).
std::filesystem::path TranslationDirFor(const std::filesystem::path& assetDir);

}  // namespace hexfall

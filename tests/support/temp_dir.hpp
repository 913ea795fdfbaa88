#pragma once

#include <filesystem>

namespace hexfall::test {

/// A fresh folder under the system temp dir, removed with everything in it at scope end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

/// The repository's assets folder (HEXFALL_ASSET_DIR).
std::filesystem::path AssetDir();

}  // namespace hexfall::test

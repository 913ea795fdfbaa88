#pragma once

#include <filesystem>
#include <vector>

namespace hexfall::test {

/// What giflib reads back from a GIF file: its size, frame delays and loop count.
struct DecodedGif {
    bool opened = false;
    int width = 0;
    int height = 0;
    std::vector<int> delays;  ///< hundredths of a second, one per frame
    int loopCount = -1;       ///< NETSCAPE2.0 repeat count (0 = forever), -1 when absent
    /// RGB of the first frame's pixel (x, y), rows from the top.
    std::vector<unsigned char> firstFramePixel;
};

DecodedGif DecodeGif(const std::filesystem::path& file, int probeX = 0, int probeY = 0);

}  // namespace hexfall::test

/*
 * Loads a whole GIF through giflib and copies out what tests compare: screen size, delays, loop
 * count and one pixel. If opening or reading fails, the result keeps its defaults, with `opened`
 * false.
 */
#include "tests/support/gif_decode.hpp"

#include <gif_lib.h>

#include <cstring>

namespace hexfall::test {

DecodedGif DecodeGif(const std::filesystem::path& file, int probeX, int probeY) {
    DecodedGif result;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif)
        return result;
    if (DGifSlurp(gif) == GIF_OK) {
        result.opened = true;
        result.width = gif->SWidth;
        result.height = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            // A frame without a graphics control block reports delay 0, which keeps one entry per
            // frame.
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            result.delays.push_back(control.DelayTime);
        }
        if (gif->ImageCount > 0) {
            const SavedImage& first = gif->SavedImages[0];
            // The count follows the NETSCAPE2.0 block, so neighbours are read in pairs. It is
            // stored low byte first: 44 and 1 give 44 + 256 = 300.
            for (int b = 0; b + 1 < first.ExtensionBlockCount; ++b) {
                const ExtensionBlock& block = first.ExtensionBlocks[b];
                const ExtensionBlock& next = first.ExtensionBlocks[b + 1];
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount >= 3)
                    result.loopCount = next.Bytes[1] | (next.Bytes[2] << 8);
            }
            const ColorMapObject* map =
                first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
            // The probe is relative to the first frame, not the screen, and must lie inside it.
            const int index = first.RasterBits[probeY * first.ImageDesc.Width + probeX];
            if (map && index < map->ColorCount)
                result.firstFramePixel = {map->Colors[index].Red, map->Colors[index].Green,
                                          map->Colors[index].Blue};
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace hexfall::test

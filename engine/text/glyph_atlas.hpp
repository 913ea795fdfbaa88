#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::text {

/// One square page of glyph bitmaps: 8-bit coverage, rows stored top first.
struct GlyphPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width × height bytes
    /// Changes whenever pixels change; a renderer re-uploads the page when it differs from the
    /// value it uploaded last.
    std::uint64_t version = 0;
};

/// Where a bitmap was placed: its page and texture coordinates {u0, v0, u1, v1}, top-left to
/// bottom-right, v counted down from row 0 (the convention of UiQuad::uv).
struct AtlasSlot {
    int page = -1;
    Vec4 uv{0.0f};
};

/// CPU-side glyph pages shared by every font and size, packed in shelves. Pages are only
/// added, never freed or moved, so a slot stays valid for the atlas's life. Main thread only.
class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024) : _pageSize(pageSize) {}

    /// Copies a `width` × `height` coverage bitmap (rows of `stride` bytes, top first) into a
    /// page, with a one-pixel empty border so linear filtering never bleeds between glyphs.
    /// Bitmaps larger than a page are refused (page -1).
    AtlasSlot Add(int width, int height, const std::uint8_t* coverage, int stride);

    [[nodiscard]] const std::vector<GlyphPage>& Pages() const { return _pages; }
    [[nodiscard]] int PageSize() const { return _pageSize; }
    /// Increases with every change of any page (a quick "anything new?" check).
    [[nodiscard]] std::uint64_t Version() const { return _version; }

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct PageShelves {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(int page, int w, int h, int& x, int& y);

    int _pageSize;
    std::vector<GlyphPage> _pages;
    std::vector<PageShelves> _shelves;
    std::uint64_t _version = 0;
};

}  // namespace engine::text

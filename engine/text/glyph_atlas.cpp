/*
 * Packs coverage bitmaps into square pages by filling horizontal shelves from left to right. Add
 * pads the bitmap, asks Place for room on the newest page, adds a zeroed page when there is none,
 * then copies the rows and returns the texture coordinates. _pages and _shelves share one index
 * and must grow together.
 */
#include "engine/text/glyph_atlas.hpp"

#include <cstring>

namespace engine::text {

namespace {
constexpr int kPadding = 1;
}

// w and h include the padding, and x and y are set only on success. With shelves 22 and 14 high, a
// box 12 high goes on the second if its width still fits there.
bool GlyphAtlas::Place(int page, int w, int h, int& x, int& y) {
    PageShelves& ps = _shelves[page];
    // Best shelf: the lowest one that is tall enough, so small glyphs do not waste big shelves.
    Shelf* best = nullptr;
    for (Shelf& shelf : ps.shelves)
        if (shelf.height >= h && shelf.x + w <= _pageSize && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (ps.nextY + h > _pageSize || w > _pageSize)
            return false;
        ps.shelves.push_back(Shelf{ps.nextY, h, 0});
        ps.nextY += h;
        best = &ps.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

AtlasSlot GlyphAtlas::Add(int width, int height, const std::uint8_t* coverage, int stride) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (width <= 0 || height <= 0 || w > _pageSize || h > _pageSize)
        return {};
    int page = static_cast<int>(_pages.size()) - 1;
    int x = 0, y = 0;
    if (page < 0 || !Place(page, w, h, x, y)) {
        GlyphPage fresh;
        fresh.width = fresh.height = _pageSize;
        fresh.pixels.assign(static_cast<std::size_t>(_pageSize) * _pageSize, 0);
        _pages.push_back(std::move(fresh));
        _shelves.emplace_back();
        page = static_cast<int>(_pages.size()) - 1;
        // Cannot fail, since the size check above ensures that the box fits an empty page.
        Place(page, w, h, x, y);
    }
    GlyphPage& target = _pages[page];
    for (int row = 0; row < height; ++row)
        std::memcpy(
            &target.pixels[static_cast<std::size_t>(y + kPadding + row) * _pageSize + x + kPadding],
            coverage + static_cast<std::size_t>(row) * stride, width);
    ++target.version;
    ++_version;
    const float size = static_cast<float>(_pageSize);
    // The border is left out: a 10 × 12 bitmap in the corner of a 1024 page spans 1/1024 to
    // 11/1024 across and 1/1024 to 13/1024 down.
    return AtlasSlot{page, Vec4((x + kPadding) / size, (y + kPadding) / size,
                                (x + kPadding + width) / size, (y + kPadding + height) / size)};
}

}  // namespace engine::text

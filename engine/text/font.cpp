/*
 * Turns code points into cropped coverage bitmaps in a shared atlas and reads kerning and line
 * metrics through SDL_ttf. Metrics, Kerning and GetGlyph round the size with PixelSize, look in
 * their cache, and ask SDL_ttf only on a miss. On a miss Impl::Face sets the wanted size on the
 * handle of that style, so size-dependent calls need a handle fetched through it.
 */
#include "engine/text/font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine::text {

namespace {
constexpr int kMinimumSize = 1;
constexpr int kMaximumSize = 512;

// Packs the cache key: style in bits 0 and 1, size from bit 2, code point from bit 16. 'A' (65) at
// size 20 in bold gives 65 * 65536 + 80 + 1 = 4259921. The largest size, 512, becomes 2048 and
// stays below bit 16; a kMaximumSize of 16384 or more would run into the code point.
std::uint64_t GlyphKey(char32_t cp, int size, FontStyle style) {
    return (static_cast<std::uint64_t>(cp) << 16) | (static_cast<std::uint64_t>(size) << 2) |
           static_cast<std::uint64_t>(style);
}

int SdlStyle(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return TTF_STYLE_BOLD;
        case FontStyle::Italic:
            return TTF_STYLE_ITALIC;
        case FontStyle::BoldItalic:
            return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        case FontStyle::Normal:
            break;
    }
    return TTF_STYLE_NORMAL;
}
}  // namespace

// One SDL_ttf handle per style; its size is switched on demand. Everything it produces is
// cached here, so switching sizes costs little.
struct Font::Impl {
    std::array<TTF_Font*, 4> faces{};
    std::array<int, 4> currentSize{};
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::map<int, FontMetrics> metrics;
    std::map<std::tuple<char32_t, char32_t, int>, float> kerning;

    // The size belongs to the shared handle, so the result is good for this size only until the
    // next Face call with the same style.
    TTF_Font* Face(int size, FontStyle style) {
        const int i = static_cast<int>(style);
        if (currentSize[i] != size) {
            TTF_SetFontSize(faces[i], size);
            currentSize[i] = size;
        }
        return faces[i];
    }
};

int Font::PixelSize(float pixelSize) {
    if (!(pixelSize == pixelSize))
        return kMinimumSize;  // NaN
    return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinimumSize, kMaximumSize);
}

Font::Font(const std::filesystem::path& file, int faceIndex, GlyphAtlas& atlas)
    : _file(file), _atlas(atlas), _impl(std::make_unique<Impl>()) {
    // SDL_ttf counts its starts, so each Font pairs one TTF_Init with one TTF_Quit and several
    // fonts can live side by side.
    if (TTF_Init() != 0)
        throw std::runtime_error("font: cannot start the font engine: " +
                                 std::string(TTF_GetError()));
    // The index doubles as the FontStyle value, which Face relies on to pick a handle.
    for (int i = 0; i < 4; ++i) {
        TTF_Font* face = TTF_OpenFontIndex(file.string().c_str(), 32, faceIndex);
        if (!face) {
            // Copied before the cleanup below, whose calls could replace the error text. The
            // cleanup is done by hand because ~Font does not run when the constructor throws.
            const std::string why = TTF_GetError();
            for (TTF_Font* opened : _impl->faces)
                if (opened)
                    TTF_CloseFont(opened);
            TTF_Quit();
            throw std::runtime_error("font: cannot open " + file.string() + ": " + why);
        }
        TTF_SetFontStyle(face, SdlStyle(static_cast<FontStyle>(i)));
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(face, 1);
        _impl->faces[i] = face;
        _impl->currentSize[i] = 32;
    }
}

Font::~Font() {
    for (TTF_Font* face : _impl->faces)
        TTF_CloseFont(face);
    TTF_Quit();
}

FontMetrics Font::Metrics(float pixelSize) {
    const int size = PixelSize(pixelSize);
    if (auto it = _impl->metrics.find(size); it != _impl->metrics.end())
        return it->second;
    TTF_Font* face = _impl->Face(size, FontStyle::Normal);
    FontMetrics m;
    m.ascent = static_cast<float>(TTF_FontAscent(face));
    // SDL_ttf gives the descent as a negative number, FontMetrics keeps it positive.
    m.descent = static_cast<float>(-TTF_FontDescent(face));
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(face));
    _impl->metrics.emplace(size, m);
    return m;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(_impl->faces[0], codepoint) != 0;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) {
    const int size = PixelSize(pixelSize);
    const auto key = std::make_tuple(left, right, size);
    if (auto it = _impl->kerning.find(key); it != _impl->kerning.end())
        return it->second;
    const int k = TTF_GetFontKerningSizeGlyphs32(_impl->Face(size, FontStyle::Normal), left, right);
    // Limits the correction to one pixel size either way, so extreme font data cannot throw a pair
    // far apart.
    const float value = static_cast<float>(std::max(-size, std::min(k, size)));
    _impl->kerning.emplace(key, value);
    return value;
}

// The reference stays valid for the font's life, because unordered_map does not move its elements
// when it grows; the text layout keeps pointers to glyphs on that ground. A glyph that cannot be
// drawn or that the atlas refuses is cached as well, with page -1, and is not tried again.
const Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize, FontStyle style) {
    const int size = PixelSize(pixelSize);
    const std::uint64_t key = GlyphKey(codepoint, size, style);
    if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end())
        return it->second;

    TTF_Font* face = _impl->Face(size, style);
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0)
        glyph.advance = static_cast<float>(advance);

    // SDL_ttf draws a single glyph with the pen at x = max(0, -minX) and the baseline at the
    // font's ascent below the top row. Crop the surface to its ink and place the crop relative
    // to that pen position.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, codepoint, white);
    if (surface) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb) {
            SDL_LockSurface(argb);
            const int w = argb->w, h = argb->h;
            std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * h);
            // The bounds start inverted, so a surface without ink leaves right < left and takes no
            // atlas space.
            int left = w, right = -1, top = h, bottom = -1;
            for (int y = 0; y < h; ++y) {
                // Rows may be padded, so the step is the pitch in bytes rather than w pixels.
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < w; ++x) {
                    const auto a = static_cast<std::uint8_t>(row[x] >> 24);
                    alpha[static_cast<std::size_t>(y) * w + x] = a;
                    if (a) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            if (right >= left && bottom >= top) {
                const int inkW = right - left + 1;
                const int inkH = bottom - top + 1;
                glyph.slot =
                    _atlas.Add(inkW, inkH, &alpha[static_cast<std::size_t>(top) * w + left], w);
                if (glyph.slot.page >= 0) {
                    const int penX = std::max(0, -minX);
                    const int ascent = TTF_FontAscent(face);
                    glyph.size = Vec2(static_cast<float>(inkW), static_cast<float>(inkH));
                    // With an ascent of 15, ink ending in row 14 gives 15 - 15 = 0 and rests on
                    // the baseline, while ink down to row 18 gives -4. With minX = -2 the pen is
                    // at x = 2, so ink starting in column 0 gets the offset -2.
                    glyph.offset = Vec2(static_cast<float>(left - penX),
                                        static_cast<float>(ascent - (bottom + 1)));
                }
            }
        }
    }
    return _impl->glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine::text

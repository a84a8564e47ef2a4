/*
 * Keeps a picture as one block of bytes in which pixel x, y starts at (y * width + x) * 4, in the
 * order red, green, blue, alpha. Set and At check their coordinates, and FillRect clips its
 * rectangle before it calls Set. DownscaledToWidth only works out the height and leaves the
 * averaging to Resized, which BlendOver also uses to fit an overlay of another size.
 */
#include "engine/services/rgba_image.h"

#include <algorithm>
#include <cmath>

namespace engine {

RgbaImage::RgbaImage(int width, int height, RgbaPixel fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    bytes_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

RgbaPixel RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, RgbaPixel pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

void RgbaImage::FillRect(int x, int y, int w, int h, RgbaPixel pixel) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // A rectangle wholly outside the picture ends before it starts, so the loops draw nothing.
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) Set(xx, yy, pixel);
}

RgbaImage RgbaImage::DownscaledToWidth(int targetWidth) const {
    // A target width of 0 or less also gives an unchanged copy, not an empty picture.
    if (empty() || targetWidth <= 0 || targetWidth >= width_) return *this;
    // Rounded, and at least one row: 100 x 50 at width 33 gives 16.5, so 17; 1000 x 2 at width 100
    // gives 0.2, raised to 1.
    int targetHeight = std::max(1, int(std::lround(double(height_) * targetWidth / width_)));
    return Resized(targetWidth, targetHeight);
}

RgbaImage RgbaImage::Resized(int targetWidth, int targetHeight) const {
    RgbaImage out(targetWidth, targetHeight);
    if (empty() || out.empty()) return out;
    for (int ty = 0; ty < targetHeight; ++ty) {
        // The source rows and columns that fall inside this target pixel; at least one.
        int sy0 = int(int64_t(ty) * height_ / targetHeight);
        // Shrinking 5 rows to 2 averages rows 0 to 1, then 2 to 4, with no gap or overlap.
        // Enlarging 2 rows to 4, the first range would be 0 to 0; the + 1 keeps one row in it, so
        // `count` is never 0 in the division below.
        int sy1 = std::max(sy0 + 1, int(int64_t(ty + 1) * height_ / targetHeight));
        for (int tx = 0; tx < targetWidth; ++tx) {
            int sx0 = int(int64_t(tx) * width_ / targetWidth);
            int sx1 = std::max(sx0 + 1, int(int64_t(tx + 1) * width_ / targetWidth));
            uint32_t sum[4] = {0, 0, 0, 0};
            uint32_t count = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                const uint8_t* row = &bytes_[(size_t(sy) * size_t(width_)) * 4];
                for (int sx = sx0; sx < sx1; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[size_t(sx) * 4 + size_t(c)];
                    ++count;
                }
            }
            uint8_t* p = &out.bytes_[(size_t(ty) * size_t(targetWidth) + size_t(tx)) * 4];
            // Half the count is added to round to the nearest value: a sum of 7 over 4 pixels
            // gives (7 + 2) / 4 = 2.
            for (int c = 0; c < 4; ++c) p[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    return out;
}

void RgbaImage::BlendOver(const RgbaImage& overlay) {
    if (empty() || overlay.empty()) return;
    // A copy in both cases, so a picture blended over itself still reads its unchanged pixels.
    RgbaImage fitted =
        overlay.width() == width_ && overlay.height() == height_ ? overlay : overlay.Resized(width_, height_);
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        uint32_t a = fitted.bytes_[i + 3];
        // The 127 rounds the division: 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255
        // = 150.
        for (size_t c = 0; c < 3; ++c)
            bytes_[i + c] = uint8_t((fitted.bytes_[i + c] * a + bytes_[i + c] * (255 - a) + 127) / 255);
        // The larger alpha wins, so blending never makes a pixel more transparent.
        bytes_[i + 3] = uint8_t(std::max<uint32_t>(bytes_[i + 3], a));
    }
}

}  // namespace engine

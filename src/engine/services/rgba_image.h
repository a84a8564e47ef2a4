#pragma once
// A plain RGBA picture on the CPU, rows from the top, four bytes a pixel. The services (QR codes,
// GIF frames, house ads, shares) work on these so they run and test without the renderer.

#include <cstdint>
#include <vector>

namespace engine {

struct RgbaPixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const RgbaPixel&) const = default;
};

class RgbaImage {
public:
    RgbaImage() = default;
    // Sizes below 0 count as 0; every pixel takes `fill`.
    RgbaImage(int width, int height, RgbaPixel fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Coordinates outside the picture read as transparent black and are not written.
    RgbaPixel At(int x, int y) const;
    void Set(int x, int y, RgbaPixel pixel);
    void FillRect(int x, int y, int w, int h, RgbaPixel pixel);

    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // Box-filtered copy `targetWidth` wide with the same aspect ratio; pictures already that
    // narrow or narrower are copied unchanged (never enlarged).
    RgbaImage DownscaledToWidth(int targetWidth) const;
    // Averaged (box) or, when enlarging, nearest-pixel copy of exactly the given size.
    RgbaImage Resized(int targetWidth, int targetHeight) const;
    // `overlay` resized to this picture and blended over it by its alpha.
    void BlendOver(const RgbaImage& overlay);

    bool operator==(const RgbaImage&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine

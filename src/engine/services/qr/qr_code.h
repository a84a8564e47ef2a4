#pragma once
// QR codes: encoding a text to a black-on-white picture (libqrencode) and reading the codes in a
// picture (zbar).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/rgba_image.h"

namespace engine {

class QrCode {
public:
    // `moduleSize` pixels a module, with a quiet zone of `margin` modules around the code.
    // Nothing (and a logged error) when the text cannot be encoded.
    static std::optional<RgbaImage> Encode(std::string_view text, int moduleSize = 8, int margin = 4);
    // The texts of every QR code found in the picture, in the order zbar reports them.
    static std::vector<std::string> Decode(const RgbaImage& image);
};

}  // namespace engine

/*
 * Turns a text into a picture of its QR code and reads the codes out of a picture. Encode paints
 * the dark modules on a white picture; Decode flattens the picture to grey and lets zbar scan it.
 * Both make and free their library objects within the call, so nothing is kept between calls.
 */
#include "engine/services/qr/qr_code.h"

#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

using namespace zbar;  // the C API lives in this namespace when compiled as C++

std::optional<RgbaImage> QrCode::Encode(std::string_view text, int moduleSize, int margin) {
    moduleSize = std::clamp(moduleSize, 1, 64);
    margin = std::clamp(margin, 0, 16);
    std::string data(text);
    // Version 0 lets the library pick the smallest symbol that holds the data at this
    // error-correction level.
    QRcode* code = QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.data()), 0,
                                     QR_ECLEVEL_M);
    if (!code) {
        Log::Error("Could not encode the text as a QR code (" + std::to_string(data.size()) + " bytes)");
        return std::nullopt;
    }
    const int modules = code->width;
    // The margin counts on both sides: 21 modules, a margin of 4 and 8 pixels a module give (21 +
    // 8) * 8 = 232 pixels.
    const int side = (modules + 2 * margin) * moduleSize;
    RgbaImage image(side, side, {255, 255, 255, 255});
    // Only the lowest bit of a module's byte says whether it is dark; the higher bits carry other
    // information about the module.
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                image.FillRect((x + margin) * moduleSize, (y + margin) * moduleSize, moduleSize, moduleSize,
                               {0, 0, 0, 255});
    QRcode_free(code);
    return image;
}

std::vector<std::string> QrCode::Decode(const RgbaImage& image) {
    std::vector<std::string> texts;
    if (image.empty()) return texts;
    // zbar reads grey pixels; transparent ones count as white paper.
    const size_t count = size_t(image.width()) * size_t(image.height());
    std::vector<unsigned char> grey(count);
    const auto& bytes = image.bytes();
    for (size_t i = 0; i < count; ++i) {
        unsigned luma = (bytes[i * 4] * 299u + bytes[i * 4 + 1] * 587u + bytes[i * 4 + 2] * 114u) / 1000u;
        unsigned a = bytes[i * 4 + 3];
        // Blended over white by alpha: a black pixel at alpha 128 gives 255 * 127 / 255 = 127, and
        // at alpha 0 it gives 255.
        grey[i] = static_cast<unsigned char>((luma * a + 255u * (255u - a)) / 255u);
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE addresses every code type, so this must come before the line that switches QR on,
    // or it would switch QR off again.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* frame = zbar_image_create();
    zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame, unsigned(image.width()), unsigned(image.height()));
    // Without a cleanup handler the pixels stay owned by `grey`, which has to outlive `frame`.
    zbar_image_set_data(frame, grey.data(), grey.size(), nullptr);
    if (zbar_scan_image(scanner, frame) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(frame); symbol;
             symbol = zbar_symbol_next(symbol)) {
            if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE) continue;
            texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
        }
    }
    zbar_image_destroy(frame);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

}  // namespace engine

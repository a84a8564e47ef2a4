// Writes the QR picture a player would scan for a code of a backend settings file:
//
//   qr_picture SETTINGS.json OUT.png [ADDRESS]
//
// The picture holds the scan-code address of the file's first code under "redeemCodes":
// ADDRESS (default https://zindelo.example/s/), "?c=" and the code, percent-encoded.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/services/image_file.h"
#include "engine/services/qr/qr_code.h"

namespace {

std::string Escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: qr_picture SETTINGS.json OUT.png [ADDRESS]\n");
        return 2;
    }
    auto text = engine::Files::ReadAllText(argv[1]);
    const nlohmann::json settings = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto codes = settings.is_object() ? settings.find("redeemCodes") : settings.end();
    if (!text || !settings.is_object() || codes == settings.end() || !codes->is_object() || codes->empty()) {
        std::fprintf(stderr, "qr_picture: %s has no \"redeemCodes\" with a code\n", argv[1]);
        return 1;
    }
    const std::string address = std::string(argc == 4 ? argv[3] : "https://zindelo.example/s/") +
                                "?c=" + Escaped(codes->begin().key());
    auto picture = engine::QrCode::Encode(address);
    if (!picture || !engine::ImageFile::SavePng(argv[2], *picture)) {
        std::fprintf(stderr, "qr_picture: cannot write the picture of %s to %s\n", address.c_str(), argv[2]);
        return 1;
    }
    std::printf("%s\n", address.c_str());
    return 0;
}

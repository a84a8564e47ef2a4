/*
 * Builds a whole GIF in memory from frames of one size, and Write then saves those bytes. Encode
 * checks every size before giflib starts, then writes the screen, the loop extension and the
 * frames in that order, with WriteToVector collecting the output. ok carries the first failure
 * forward: later writing steps are skipped, but the close still runs because it releases giflib's
 * state.
 */
#include "engine/services/gif/gif_encoder.h"

#include <gif_lib.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the vector passed to EGifOpen, which must live until the close has written its
    // last bytes. Returning the full length tells giflib that nothing was cut short.
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

bool PutLoopExtension(GifFileType* gif) {
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(kName), kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(kLoopForever), kLoopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const RgbaImage& frame, int delay) {
    const int w = frame.width(), h = frame.height();
    const size_t count = size_t(w) * size_t(h);
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    const auto& bytes = frame.bytes();
    // The quantiser wants separate colour planes. Pixel 2 is read from bytes 8, 9 and 10; byte 11,
    // its alpha, is dropped, so a transparent pixel shows its stored colour.
    for (size_t i = 0; i < count; ++i) {
        red[i] = bytes[i * 4];
        green[i] = bytes[i * 4 + 1];
        blue[i] = bytes[i * 4 + 2];
    }
    GifColorType palette[256];
    // A frame with few colours may not fill the palette, yet the map below always takes all 256
    // entries, so the unused ones must be defined.
    std::memset(palette, 0, sizeof(palette));
    int paletteSize = 256;
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &paletteSize, red.data(), green.data(), blue.data(),
                          indices.data(), palette) != GIF_OK)
        return false;
    ColorMapObject* map = GifMakeMapObject(256, palette);
    if (!map) return false;

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    // The control block applies to the image that follows it, so it goes before the descriptor. A
    // delay of 5 shows the frame for 50 ms.
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(controlLength), controlBytes) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, map) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, &indices[size_t(y) * size_t(w)], w) == GIF_OK;
    // giflib copies the map into its own state, so this one is freed here whether or not the lines
    // were written.
    GifFreeMapObject(map);
    return ok;
}

}  // namespace

std::vector<uint8_t> GifEncoder::Encode(const std::vector<RgbaImage>& frames, int delayCentiseconds,
                                        std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::vector<uint8_t>{};
    };
    if (frames.empty() || frames.front().empty()) return fail("there are no frames to encode");
    const int w = frames.front().width(), h = frames.front().height();
    for (const auto& f : frames)
        if (f.width() != w || f.height() != h) return fail("the frames differ in size");

    std::vector<uint8_t> out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &code);
    if (!gif) return fail(std::string("giflib could not start: ") + GifErrorString(code));
    // The version is written with the screen descriptor, so it must be set first; the loop and
    // delay extensions need the newer format.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK && PutLoopExtension(gif);
    for (size_t i = 0; ok && i < frames.size(); ++i) ok = PutFrame(gif, frames[i], delayCentiseconds);
    // The error is read before the close, which frees gif. A failure of the close itself is
    // reported only when all earlier steps worked.
    std::string why = ok ? "" : std::string("giflib failed: ") + GifErrorString(gif->Error);
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        ok = false;
        why = std::string("giflib could not finish: ") + GifErrorString(code);
    }
    if (!ok) return fail(why);
    return out;
}

FileResult GifEncoder::Write(const std::string& path, const std::vector<RgbaImage>& frames,
                             int delayCentiseconds) {
    std::string error;
    auto bytes = Encode(frames, delayCentiseconds, &error);
    // A finished GIF has at least its header, so empty bytes can only mean failure, and no file is
    // written then.
    if (bytes.empty()) {
        Log::Error("Could not encode the GIF " + path + ": " + error);
        return FileResult::Fail(error);
    }
    return Files::WriteAllBytes(path, bytes);
}

}  // namespace engine

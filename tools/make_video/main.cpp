// make_video: makes the game's own video clips with the engine's video writer.
//
//   make_video OUT.mp4 [--size WxH] [--fps N] [--seconds S] [--colour RRGGBB] [--pattern P]
//              [--tone HZ] [--png FILE...]
//
// Without --png it draws the pictures itself: a plain colour (--pattern solid), or the colour
// with a white square that crosses the picture once over the clip (--pattern square, the
// default). --png takes the pictures from PNG files instead, one frame each, in the order given
// (all of the clip's size). --tone adds a sine sound track at that pitch.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"
#include "engine/video/video_writer.h"

namespace {

// What the command line asks for; a default stands wherever its option is absent. The colour is
// packed as 0xRRGGBB.
struct Options {
    std::string output;
    int width = 320;
    int height = 240;
    int fps = 30;
    double seconds = 3;
    uint32_t colour = 0x2060c0;
    bool square = true;
    double tone = 0;
    std::vector<std::string> pngs;
};

// Exit code 2 marks a bad command line, while failures during the work exit with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: make_video OUT.mp4 [--size WxH] [--fps N] [--seconds S] [--colour RRGGBB]\n"
                 "                  [--pattern solid|square] [--tone HZ] [--png FILE...]\n");
    return 2;
}

// Fills `options` and returns false when the output name or a value is missing, an option is
// unknown or a number is out of range. Text that is no number reads as 0, so "--fps abc" is caught
// by the last check.
bool Parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.output = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps `i` over the value it returns, so the loop does not take that value for an option;
        // null when nothing follows.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        // Handled before the single value is fetched, because it takes any number of files: all
        // arguments up to the next one that starts with '-'. Repeating the option adds to the
        // list.
        if (arg == "--png") {
            while (i + 1 < argc && argv[i + 1][0] != '-') options.pngs.push_back(argv[++i]);
            continue;
        }
        if (!(v = value())) return false;
        if (arg == "--size") {
            if (std::sscanf(v, "%dx%d", &options.width, &options.height) != 2) return false;
        } else if (arg == "--fps") {
            options.fps = std::atoi(v);
        } else if (arg == "--seconds") {
            options.seconds = std::atof(v);
        } else if (arg == "--colour") {
            options.colour = uint32_t(std::strtoul(v, nullptr, 16));
        } else if (arg == "--pattern") {
            options.square = std::string(v) != "solid";
        } else if (arg == "--tone") {
            options.tone = std::atof(v);
        } else {
            return false;
        }
    }
    return options.width > 0 && options.height > 0 && options.fps > 0 && options.seconds > 0;
}

// Returns one frame as RGBA bytes, row by row, four to a pixel and fully opaque.
std::vector<uint8_t> Draw(const Options& options, int frame, int frames) {
    std::vector<uint8_t> rgba(size_t(options.width) * size_t(options.height) * 4);
    int side = std::max(2, options.height / 4);
    // The square starts flush left and ends flush right. At 320 x 240 it is 60 wide, so over 90
    // frames `left` goes from 0 to 260, with frame 45 at 260 * 45 / 89 = 131. A single frame stays
    // at 0, which avoids dividing by zero.
    int left = frames > 1 ? (options.width - side) * frame / (frames - 1) : 0;
    int top = (options.height - side) / 2;
    for (int y = 0; y < options.height; ++y) {
        for (int x = 0; x < options.width; ++x) {
            bool inSquare = options.square && x >= left && x < left + side && y >= top && y < top + side;
            uint8_t* p = &rgba[(size_t(y) * size_t(options.width) + size_t(x)) * 4];
            // The cast keeps the low 8 bits, so each shift picks one channel: 0x2060c0 >> 8 is
            // 0x2060, which leaves 0x60 for green.
            p[0] = inSquare ? 255 : uint8_t(options.colour >> 16);
            p[1] = inSquare ? 255 : uint8_t(options.colour >> 8);
            p[2] = inSquare ? 255 : uint8_t(options.colour);
            p[3] = 255;
        }
    }
    return rgba;
}

// Reads a PNG as the first frame of a video. On failure it prints the reason and leaves `rgba`
// untouched.
bool ReadPng(const std::string& path, const Options& options, std::vector<uint8_t>& rgba) {
    engine::VideoDecoder image;
    engine::VideoFrame frame;
    if (!image.Open(path) || !image.ReadFrame(frame)) {
        std::fprintf(stderr, "make_video: %s\n",
                     image.error().empty() ? "no picture" : image.error().c_str());
        return false;
    }
    // The writer was opened with one size for the whole clip, so a picture of another size ends
    // the run.
    if (frame.width != options.width || frame.height != options.height) {
        std::fprintf(stderr, "make_video: %s is %dx%d, not %dx%d\n", path.c_str(), frame.width, frame.height,
                     options.width, options.height);
        return false;
    }
    rgba = std::move(frame.rgba);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    // The first picture's size replaces --size. This must come before the settings are filled,
    // since they copy the size, and ReadPng holds the remaining pictures to it.
    if (!options.pngs.empty()) {
        engine::VideoDecoder first;
        if (!first.Open(options.pngs.front())) {
            std::fprintf(stderr, "make_video: %s\n", first.error().c_str());
            return 1;
        }
        options.width = first.width();
        options.height = first.height();
    }

    engine::VideoWriter::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.frameRate = options.fps;
    // The rate is zero without a tone, and then no audio is written further down.
    settings.audioSampleRate = options.tone > 0 ? 48000 : 0;
    settings.audioChannels = 2;
    engine::VideoWriter writer;
    if (!writer.Open(options.output, settings)) {
        std::fprintf(stderr, "make_video: %s\n", writer.error().c_str());
        return 1;
    }

    // Drawn clips take their length from the time, 3 s at 30 fps giving 90 frames. With PNG files
    // their count decides and --seconds has no effect.
    int frames =
        options.pngs.empty() ? int(std::lround(options.seconds * options.fps)) : int(options.pngs.size());
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> rgba;
        if (options.pngs.empty())
            rgba = Draw(options, f, frames);
        else if (!ReadPng(options.pngs[size_t(f)], options, rgba))
            return 1;
        if (!writer.WriteFrame(rgba)) {
            std::fprintf(stderr, "make_video: %s\n", writer.error().c_str());
            return 1;
        }
    }
    if (options.tone > 0) {
        // Samples per channel, worked out from the frame count so that the sound lasts as long as
        // the pictures: 90 * 48000 / 30 = 144000, which is 3 s.
        int samples = frames * settings.audioSampleRate / options.fps;
        std::vector<float> sound;
        for (int i = 0; i < samples; ++i) {
            float v =
                0.5f * float(std::sin(2.0 * std::numbers::pi * options.tone * i / settings.audioSampleRate));
            // Pushed twice, once for each of the two interleaved channels.
            sound.push_back(v);
            sound.push_back(v);
        }
        writer.WriteAudio(sound);
    }
    // Closing can still fail, so success is reported only after it.
    if (!writer.Close()) {
        std::fprintf(stderr, "make_video: %s\n", writer.error().c_str());
        return 1;
    }
    std::printf("%s: %d frames of %dx%d at %d fps\n", options.output.c_str(), frames, options.width,
                options.height, options.fps);
    return 0;
}

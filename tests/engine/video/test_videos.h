/*
 * Makes small video files whose pictures can be predicted, and checks decoded pictures against
 * that prediction. WriteClip paints each frame with FrameColour, and a test passes the same frame
 * number to FrameColour and LooksLike to learn whether the right picture came back. The byte
 * helpers read and write whole files, so that tests can build damaged copies of a good clip.
 */
#pragma once
// Clips written at test time with the engine's own video writer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/video/video_frame.h"
#include "engine/video/video_writer.h"

namespace video_test {

struct Colour {
    int r, g, b;
};

// Frame f of a test clip is one plain colour; its green tells the frame apart.
inline Colour FrameColour(int frame) {
    // Frame 7 has green 40 + 56 = 96. Neighbours differ by 8, more than LooksLike's default
    // tolerance of 6, so being one frame off is noticed; the colours repeat after 20 frames.
    return Colour{200, 40 + (frame * 8) % 160, 80};
}

inline bool WriteClip(const std::string& path, int frames, int width = 64, int height = 48, int fps = 10,
                      bool withSound = false) {
    engine::VideoWriter::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = fps;
    // A rate of 0 asks for a file without a sound track.
    settings.audioSampleRate = withSound ? 48000 : 0;
    engine::VideoWriter writer;
    if (!writer.Open(path, settings)) return false;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int f = 0; f < frames; ++f) {
        Colour c = FrameColour(f);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = uint8_t(c.r);
            rgba[i + 1] = uint8_t(c.g);
            rgba[i + 2] = uint8_t(c.b);
            rgba[i + 3] = 255;
        }
        if (!writer.WriteFrame(rgba)) return false;
    }
    if (withSound) {
        std::vector<float> tone;
        // Multiplying first keeps the division exact for the usual clips: 10 * 48000 / 10 = 48000
        // samples, one second.
        int samples = frames * 48000 / fps;
        for (int i = 0; i < samples; ++i) {
            float v = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * i / 48000.0));
            // The same value goes in twice because the samples are interleaved left and right.
            tone.push_back(v);
            tone.push_back(v);
        }
        if (!writer.WriteAudio(tone)) return false;
    }
    return writer.Close();
}

// The pixel in the middle of the picture is within a few steps of the colour (the codec is lossy).
inline ::testing::AssertionResult LooksLike(const engine::VideoFrame& frame, Colour c, int tolerance = 6) {
    if (frame.rgba.empty()) return ::testing::AssertionFailure() << "no picture";
    // Four bytes per pixel: for 64 x 48 this is (24 * 64 + 32) * 4 = 6272.
    size_t at = (size_t(frame.height / 2) * size_t(frame.width) + size_t(frame.width / 2)) * 4;
    int r = frame.rgba[at], g = frame.rgba[at + 1], b = frame.rgba[at + 2];
    if (std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance && std::abs(b - c.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << r << ", " << g << ", " << b << ") is not (" << c.r
                                         << ", " << c.g << ", " << c.b << ")";
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace video_test

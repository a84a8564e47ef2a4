// Checks the facts of a picture made by make_screenshots:
//
//   picture_facts FILE [--max-size W H] [--colour R G B TOLERANCE X0 Y0 X1 Y1 MIN_PIXELS]...
//   picture_facts FILE --fit W H
//
// With --fit it only halves the picture (averaging each 2 x 2 block) until it fits W x H, and
// writes it back; a picture that fits already is left as it is.
// The picture must decode, be no larger than W x H (default 1280 x 720) and not be one flat colour.
// Each --colour asks for at least MIN_PIXELS pixels within TOLERANCE (0 to 1, per channel) of the
// colour (0 to 255 per channel) inside the rectangle given in fractions of the picture, y down
// from the top as an image viewer shows it. Prints what it found; exits 1 when a fact fails.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/texture_2d.h"

namespace {

struct ColourFact {
    float r = 0, g = 0, b = 0, tolerance = 0;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    int minPixels = 1;
};

int Usage() {
    std::fprintf(
        stderr, "usage: picture_facts FILE [--max-size W H] [--colour R G B TOLERANCE X0 Y0 X1 Y1 MIN]...\n");
    return 2;
}

// Each pixel the mean of a 2 x 2 block (a last odd row or column is dropped).
std::shared_ptr<engine::Texture2D> Halve(const engine::Texture2D& picture) {
    const int w = std::max(1, picture.width() / 2), h = std::max(1, picture.height() / 2);
    auto half = engine::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color sum(0, 0, 0, 0);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const engine::Color c = picture.GetPixel(2 * x + dx, 2 * y + dy);
                    sum = engine::Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                }
            half->SetPixel(x, y, engine::Color(sum.r / 4, sum.g / 4, sum.b / 4, sum.a / 4));
        }
    return half;
}

int Fit(const std::string& file, int maxWidth, int maxHeight) {
    const auto bytes = engine::Files::ReadAllBytes(file);
    std::shared_ptr<engine::Texture2D> picture = bytes ? engine::Texture2D::FromImageBytes(*bytes) : nullptr;
    if (!picture) {
        std::fprintf(stderr, "picture_facts: %s does not read as a picture\n", file.c_str());
        return 1;
    }
    if (picture->width() <= maxWidth && picture->height() <= maxHeight) return 0;
    while ((picture->width() > maxWidth || picture->height() > maxHeight) && picture->width() > 1)
        picture = Halve(*picture);
    if (!engine::Files::WriteAllBytes(file, picture->EncodeToPNG())) {
        std::fprintf(stderr, "picture_facts: could not write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string file = argv[1];
    int maxWidth = 1280, maxHeight = 720;
    if (argc == 5 && std::string(argv[2]) == "--fit")
        return Fit(file, std::atoi(argv[3]), std::atoi(argv[4]));
    std::vector<ColourFact> facts;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--max-size" && i + 2 < argc) {
            maxWidth = std::atoi(argv[++i]);
            maxHeight = std::atoi(argv[++i]);
        } else if (arg == "--colour" && i + 9 < argc) {
            ColourFact f;
            f.r = float(std::atof(argv[++i])) / 255.0f;
            f.g = float(std::atof(argv[++i])) / 255.0f;
            f.b = float(std::atof(argv[++i])) / 255.0f;
            f.tolerance = float(std::atof(argv[++i]));
            f.x0 = float(std::atof(argv[++i]));
            f.y0 = float(std::atof(argv[++i]));
            f.x1 = float(std::atof(argv[++i]));
            f.y1 = float(std::atof(argv[++i]));
            f.minPixels = std::atoi(argv[++i]);
            facts.push_back(f);
        } else {
            return Usage();
        }
    }
    const auto bytes = engine::Files::ReadAllBytes(file);
    auto picture = engine::Texture2D::Create(1, 1);
    if (!bytes || !picture->LoadImage(*bytes)) {
        std::fprintf(stderr, "picture_facts: %s does not read as a picture\n", file.c_str());
        return 1;
    }
    const int w = picture->width(), h = picture->height();
    bool ok = true;
    if (w > maxWidth || h > maxHeight) {
        std::fprintf(stderr, "picture_facts: %s is %d x %d, larger than %d x %d\n", file.c_str(), w, h,
                     maxWidth, maxHeight);
        ok = false;
    }
    // Flat pictures (a blank frame, a cleared screen) show nothing.
    std::set<unsigned> colours;
    for (int y = 0; y < h && colours.size() < 64; y += 3)
        for (int x = 0; x < w && colours.size() < 64; x += 3) {
            const engine::Color c = picture->GetPixel(x, y);
            colours.insert(unsigned(c.r * 31) << 10 | unsigned(c.g * 31) << 5 | unsigned(c.b * 31));
        }
    if (colours.size() < 8) {
        std::fprintf(stderr, "picture_facts: %s has only %zu colours\n", file.c_str(), colours.size());
        ok = false;
    }
    for (const ColourFact& f : facts) {
        int found = 0;
        const int px0 = int(f.x0 * float(w)), px1 = int(f.x1 * float(w));
        // GetPixel counts rows from the bottom.
        const int py0 = int((1 - f.y1) * float(h)), py1 = int((1 - f.y0) * float(h));
        for (int y = std::max(py0, 0); y < std::min(py1, h); ++y)
            for (int x = std::max(px0, 0); x < std::min(px1, w); ++x) {
                const engine::Color c = picture->GetPixel(x, y);
                if (std::fabs(c.r - f.r) <= f.tolerance && std::fabs(c.g - f.g) <= f.tolerance &&
                    std::fabs(c.b - f.b) <= f.tolerance)
                    ++found;
            }
        std::printf("picture_facts: %s: %d pixels near (%.0f, %.0f, %.0f) in [%.2f, %.2f]-[%.2f, %.2f]\n",
                    file.c_str(), found, static_cast<double>(f.r * 255), static_cast<double>(f.g * 255),
                    static_cast<double>(f.b * 255), static_cast<double>(f.x0), static_cast<double>(f.y0),
                    static_cast<double>(f.x1), static_cast<double>(f.y1));
        if (found < f.minPixels) ok = false;
    }
    std::printf("picture_facts: %s: %d x %d, %zu+ colours: %s\n", file.c_str(), w, h, colours.size(),
                ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

// A soft ring: ten spheres held in a closed ring by distance joints and sprung to one inner
// anchor, dropped into a box. Headless, it prints the ring's centre and spread once a second.
//
//   soft_ring [seconds]      (default 10)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runner/frame_loop.h"
#include "soft_ring_scene.h"

namespace {

using engine::Vector2;

// The first pass averages the positions into the centre and the second measures each sphere
// against it, so the ring must hold at least one sphere for the divisions to make sense. A freshly
// built ring of radius 1.2 gives 1.2 for both spread and widest; widest pulling away from spread
// means the ring is out of round.
void Report(const SoftRing& ring) {
    Vector2 centre(0.0f);
    for (auto& s : ring.spheres) centre += Vector2(s->position());
    centre /= float(ring.spheres.size());
    float spread = 0, widest = 0;
    for (auto& s : ring.spheres) {
        float d = glm::length(Vector2(s->position()) - centre);
        spread += d;
        widest = std::max(widest, d);
    }
    spread /= float(ring.spheres.size());
    std::printf("t=%5.2f s  centre=(%6.3f, %6.3f)  spread=%5.3f  widest=%5.3f\n", engine::Time::time(),
                double(centre.x), double(centre.y), double(spread), double(widest));
}

}  // namespace

const char* const kUsage =
    "Usage: soft_ring [seconds]\n"
    "  A ring of ten spheres on joints dropped into a box; prints its centre and spread each\n"
    "  second for that many seconds (default 10).\n"
    "  --help     print this text\n";

int main(int argc, char** argv) {
    int seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-") || i > 1) {
            // A second argument is refused here too, even a plain number.
            std::fprintf(stderr, "soft_ring: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
        seconds = std::atoi(arg.c_str());
    }
    // atoi gives 0 for text that is no number, so such input also ends up at the default.
    if (seconds <= 0) seconds = 10;
    engine::FrameLoop loop({.surface = engine::FrameLoop::Surface::None, .frames = seconds * 60});
    engine::Engine engine;
    MakeBox({5, 4});
    // The highest rim starts no higher than 1.5 + 1.2 + 0.25 = 2.95, below the top of the box at
    // 4.
    SoftRing ring = MakeSoftRing({0, 1.5f}, 10, 1.2f, 0.5f);
    Report(ring);
    loop.Run(engine, [&ring](int frame) {
        // Frame 0 is left out because the starting state was printed before the loop.
        if (frame > 0 && frame % 60 == 0) Report(ring);
    });
    Report(ring);
    return 0;
}

#pragma once
// Draws made ahead so that the first real draw of their kind does not wait for code.
//
// The software rasteriser compiles code for each new combination of program and drawing state at
// the first draw that uses it, on the thread that draws: under a millisecond for the simplest,
// about ten for a lit body. What tells combinations apart is the program, the blending, depth and
// stencil, the colour mask, the target's formats (colour, and whether it has depth and stencil)
// and, for each texture sampled, its format, whether each side is a power of two, whether it has
// mipmaps and how it is sampled (filter and wrap) - not the sizes, places or values drawn.
//
// A draw named here is made once, in a later frame that has time to spare (the render module
// makes one after a frame is shown when that frame's own work was short), with the same material
// state and stand-in textures of the same kind, into a small target of its own that nothing shows
// or reads. Nothing of the frames changes: no pixel of the screen or of any texture, no count of
// draws, no state a later draw relies on. A real draw that comes before its warm-up was made
// compiles as it always did.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

class DrawWarmUp {
public:
    // A texture the draw samples, told apart as the rasteriser tells textures apart.
    struct Sampled {
        std::string property = "_MainTex";
        // The real texture's size: only whether each side is a power of two counts.
        int width = 1, height = 1;
        TextureFormat format = TextureFormat::RGBA32;
        bool renderTexture = false;  // a texture drawn into (RGBA, without mipmaps)
        bool mipmaps = false;
        FilterMode filter = FilterMode::Bilinear;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
    };
    struct Draw {
        // Its shader and state (blending as it stands, stencil, depth, colour writes) are drawn
        // with; the textures it holds are not (the samplers not named below sample white).
        Material material{nullptr};
        std::vector<Sampled> textures;
        // Into a target with depth and stencil (the screen, a render texture made with depth).
        bool intoDepth = true;
    };

    // Waits for a frame with time to spare; ignored without a device (nothing to compile for).
    static void Add(Draw draw);
    // The code that makes the mipmaps of a texture of this format (a picture loaded with
    // mipmaps), made now on stand-ins of its own. The rasteriser compiles it in two pieces, the
    // first step down and the steps after it, tens of milliseconds each, neither of which can be
    // split: no frame could hold one, so they are made before the first frame, as that frame's
    // own draws are. Ignored without a device.
    static void MakeMipmaps(TextureFormat format);
    // The built-in shaders in the states the engine's own drawing uses most: those of a first
    // frame (flat colour, blended and not, and text) are made at once, the sprites' and UI quads'
    // (blended and, where nothing shows through, not, over textures whose sides are powers of two
    // or not) wait as Add's do. For the device's opening, before its first frame.
    static void AddBuiltInDraws();
    // Makes the draw waiting longest; false when none is waiting or no device is open. The
    // current target, viewport, matrices and drawing state are as they were before.
    static bool MakeNext();
    static size_t waiting();
    // Forgets the waiting draws and frees the target and stand-ins (the device or the engine
    // going).
    static void Clear();
};

}  // namespace engine

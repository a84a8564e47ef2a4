#pragma once
// The player's picture files decoded ahead of their AmoebaFile::LoadImage on worker threads. While
// a handle is held, LoadImage makes its texture from the decoded picture of a path whose file is
// still the one decoded and has no write on its way; any other file, or one not decoded there, is
// loaded as always. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/read_ahead.h"
#include "engine/render/image_codec.h"

class PicturesAhead {
public:
    PicturesAhead() = delete;

    struct Decoded {
        engine::codec::DecodedImage image;
        // The file it was read from, so that a file written since is not taken for it.
        engine::FileStamp stamp;
    };

    // Starts decoding these files (full paths, as LoadImage takes them) on `workers` threads; a
    // path being decoded for another handle is left out.
    [[nodiscard]] static engine::ReadAhead<Decoded> Prefetch(std::vector<std::string> paths,
                                                             size_t workers = 1);
    // How many textures LoadImage made from pictures decoded ahead, this run.
    static size_t Taken();
};

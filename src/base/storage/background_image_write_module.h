#pragma once
// Runs the storage layer's background image writes from the engine's frame loop: at the end of
// each frame it encodes the pictures asked for on earlier frames and delivers finished writes'
// callbacks; when the engine goes away it encodes and writes what is left.

#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"

class BackgroundImageWriteModule : public engine::EngineModule {
public:
    ~BackgroundImageWriteModule() override { AmoebaFile::FinishBackgroundImageWrites(); }
    void FrameEnd() override { AmoebaFile::UpdateBackgroundImageWrites(); }
};

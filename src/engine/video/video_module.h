#pragma once
// The video module of the frame loop: at a frame's start it delivers the players' prepared and
// error notices; after the frame's updates it moves each playing player's clock on by the
// frame's game time and shows the picture that is due.

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class VideoPlayer;

class VideoModule : public EngineModule {
public:
    int Order() const override { return 60; }
    void FrameBegin() override;
    void LateFrame() override;

private:
    friend class VideoPlayer;
    void Add(VideoPlayer& player);
    void Remove(VideoPlayer& player);

    std::vector<Ref<VideoPlayer>> players_;
};

}  // namespace engine

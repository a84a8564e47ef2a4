/*
 * Keeps the list of switched-on players and drives them twice a frame, Poll first and Advance
 * later. Players enter and leave the list themselves through Add and Remove.
 */
#include "engine/video/video_module.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/video/video_player.h"

namespace engine {

void VideoModule::Add(VideoPlayer& player) {
    Ref<VideoPlayer> ref(player);
    if (std::find(players_.begin(), players_.end(), ref) == players_.end()) players_.push_back(ref);
}

// Also clears out entries whose player no longer exists.
void VideoModule::Remove(VideoPlayer& player) {
    Ref<VideoPlayer> ref(player);
    std::erase_if(players_, [&](const Ref<VideoPlayer>& entry) { return entry == ref || !entry; });
}

// Handlers may switch players on or off, so each pass walks a copy.
void VideoModule::FrameBegin() {
    auto players = players_;
    for (const auto& ref : players)
        if (VideoPlayer* player = ref.get()) player->Poll();
}

void VideoModule::LateFrame() {
    auto players = players_;
    // Read once, so all players move on by the same step.
    float deltaTime = Time::deltaTime();
    for (const auto& ref : players)
        if (VideoPlayer* player = ref.get()) player->Advance(deltaTime);
}

}  // namespace engine

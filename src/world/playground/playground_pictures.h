#pragma once
// The pictures a playground's entry loads whatever its enclosure holds: the enclosure's scene,
// the amoebas' faces, the objects bar, the care items made ready, the insects parked for the day,
// the visitors its events may bring and the pictures of the items an enclosure may hold. The start
// decodes them ahead when it knows the playground comes first (AssetFolder::PrefetchSprites); a
// picture left out here is decoded at the entry as before, and one not wanted only costs its
// decoding on a worker.

#include <cstdint>
#include <string>
#include <vector>

#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"

namespace PlaygroundPictures {

// Sprite names as AssetFolder::LoadSprite takes them.
std::vector<std::string> OfEveryEntry();

}  // namespace PlaygroundPictures

// The same pictures decoded ahead for the playground the player is about to enter: from a
// reminder's start (the start manager begins them at once and ends them once the playground has
// started), or while the home screen is in front, for the playground its list opens. The home
// screen begins them as it shows (the decoding starts the frame after); they belong to the
// running engine, so they outlive the home screen, which is gone as the playground it opens starts. Those
// already loaded are held too, so that nothing unloads them before the playground takes them. All of it is
// let go (the workers stopped and joined, what was not taken forgotten) a few frames after the player has
// entered a playground, when the home screen is left for anywhere else, after a while on the home screen
// without an entry, and when the engine goes away (a quit, a test tearing the game down). Held in full, the
// decoded pictures take about 7.6 MB.
class PlaygroundPicturesAhead : public engine::EngineModule {
public:
    // Frames after the entry in which the playground makes and starts its scene and takes them.
    static constexpr int framesKeptAfterEntry = 10;
    // Seconds of the game's clock the home screen holds them without an entry.
    static constexpr double secondsKept = 120.0;

    ~PlaygroundPicturesAhead() override { Drop(); }

    // Starts decoding them for the running engine from the next frame on, unless they are held
    // already.
    static void Begin();
    // Starts decoding them now, unless they are held already: a reminder's playground is made in
    // the frames just after. Let go by End.
    static void BeginNow();
    // The player enters a playground now: they are kept for its start, then let go.
    static void Entering();
    // Lets them go now.
    static void End();
    // Whether the running engine holds them.
    static bool Held();
    // Blocks until each of them is decoded, failed or taken; at once when none are held.
    static void AwaitDecoding();

    void AfterFrame() override;

private:
    bool holds() const { return prefetch_ || !loaded_.empty(); }
    void Start();
    void Drop();

    SpritePrefetch prefetch_;
    std::vector<SpriteAsset> loaded_;
    double begunAt_ = 0;
    int framesLeft_ = -1;      // after an entry; -1 before
    int64_t beginAfter_ = -1;  // the frame of a Begin waiting for the next one; -1 when none waits
};

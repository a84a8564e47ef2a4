#pragma once
// The boombox toy: plays music that amoebas dance to.
//
// Minimal form: what the dance reads of it (the loudness of the playing music, whether the track
// is past its final emphasis, and the track's loudness thresholds), held in plain fields. The toy
// work replaces it in place with the item, its tracks and its audio analyser.

#include "base/geometry/float_range.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/body/amoeba_object.h"

class BoomboxItem : public AmoebaObject, public DanceMusicSource {
public:
    struct MusicInfo {
        Range::FloatRange volumeForMovementRange{0.19f, 0.2f};
    };

    BoomboxItem() = default;
    BoomboxItem(const BoomboxItem&) = default;

    float currentRMSVolume = 0;
    bool afterFinalEmphasis = false;
    MusicInfo currentMusicInfo;

    const MusicInfo& CurrentMusicInfo() const { return currentMusicInfo; }
    float CurrentRMSVolume() const override { return currentRMSVolume; }
    bool IsAfterFinalEmphasis() const override { return afterFinalEmphasis; }
    Range::FloatRange VolumeForMovementRange() const override {
        return currentMusicInfo.volumeForMovementRange;
    }
};

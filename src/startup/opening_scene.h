#pragma once
// The first scene, "OpeningSequence", as it is placed: the flying camera with its sky, the intro's
// contents (the amoeba registry with the intro amoebas, switched off, and the camera's target),
// the canvas with the fades, the two typed titles, the skip button and the loading overlay, the
// music and the explosion, and the OpeningSequence controller that runs them. Everything the intro
// shows is set here: the titles and their timing, the camera path, the amoeba places, the genes
// (read from the asset folder's "intro/genetics" texts), the sounds and the sky picture.

#include <vector>

#include "startup/camera_path_follower.h"
#include "startup/opening_sequence.h"

namespace engine {
class Scene;
}

struct OpeningScene {
    // The title pairs, in the order they are shown.
    static std::vector<OpeningSequence::TextInfo> Titles();
    // The camera flight: it drifts past the amoebas, then dives at the target.
    static std::vector<CameraPathFollower::ControlPoint> CameraPath();
    static constexpr float endTargetZ = 600;
    static constexpr int numberOfAmoebas = 5;

    static void Build(engine::Scene& scene);
};

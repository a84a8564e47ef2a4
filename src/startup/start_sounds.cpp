#include "startup/start_sounds.h"

#include "base/shell/managers/asset_folder.h"

namespace {

// A single sound, or a set loaded take by take ("<name>_1", "<name>_2", ...).
struct Sound {
    const char* name;
    bool set = false;
};

// The asset manager's sets come first, then what the screens' templates load, in that order;
// their names are written where they are loaded and given again here.
constexpr Sound kSounds[] = {
    {"amoeba/purr", true},
    {"amoeba/happy", true},
    {"amoeba/angry", true},
    {"amoeba/excited", true},
    {"amoeba/curious", true},
    {"amoeba/effort", true},
    {"amoeba/eating", true},
    {"wildlife/insect_arrival"},
    {"ui/scan"},
    {"ui/award_won"},
    {"minigames/pachinko_knob1"},
    {"minigames/pachinko_knob2"},
    {"minigames/pachinko_wall"},
    {"minigames/pachinko_fireworks"},
    {"minigames/pachinko_count"},
    {"microscope/sucker"},
    {"microscope/food", true},
    {"microscope/dead", true},
    {"microscope/egg"},
    {"microscope/scale_out"},
    {"microscope/leave"},
    {"microscope/music"},
    {"ui/hint"},
};

}  // namespace

namespace StartSounds {

std::vector<std::string> OfTheMainScene() {
    std::vector<std::string> names;
    for (const Sound& sound : kSounds) {
        if (!sound.set) {
            names.emplace_back(sound.name);
            continue;
        }
        for (std::string& take : AssetFolder::ClipSetNames(sound.name)) names.push_back(std::move(take));
    }
    return names;
}

}  // namespace StartSounds

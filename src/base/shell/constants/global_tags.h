#pragma once
// Object tags and object names the whole game shares.

#include <string_view>

namespace engine {
class GameObject;
}

struct GlobalTags {
    static constexpr std::string_view Amoeba = "Amoeba";
    static constexpr std::string_view Food = "Food";
    static constexpr std::string_view PlaygroundItem = "PlaygroundItem";
    static constexpr std::string_view PlaygroundItemLowTouch = "PlaygroundItemLowTouch";
    static constexpr std::string_view AmoebaInnerVial = "AmoebaInnerVial";
    static constexpr std::string_view AmoebaStartPosition = "AmoebaStartPosition";
    static constexpr std::string_view AmoebaSphereBaseName = "AmoebaSphere";  // name prefix of sphere objects
    static constexpr std::string_view EnclosureStructure = "EnclosureStructure";
    static constexpr std::string_view BonusPachinkoKnob = "BonusPachinkoKnob";
    static constexpr std::string_view BonusPachinkoBall = "BonusPachinkoBall";
    static constexpr std::string_view BonusPachinkoGutter = "BonusPachinkoGutter";

    // True for either playground item tag.
    static bool IsPlaygroundItemTag(const engine::GameObject& object);
};

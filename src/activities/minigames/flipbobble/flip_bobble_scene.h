#pragma once
// Veri vad Uveduz's scene and templates: the manager with its five levels (one figure each), the
// three cameras, the HUD, the home and end screens, the figures, pickups, record line and
// scenery. Register() adds them under the catalogue's scene name.

#include <string_view>

#include "engine/core/scene.h"

namespace FlipBobbleGame::FlipBobbleScene {

inline constexpr std::string_view sceneName = "VeriVadUveduz";
inline constexpr std::string_view figureTag = "FlipBobbleHead";

void Register();
void Build(engine::Scene& scene);

}  // namespace FlipBobbleGame::FlipBobbleScene

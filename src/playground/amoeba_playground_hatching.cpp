/*
 * Prepares one hidden amoeba for an egg and later turns it into a listed one.
 */
#include "amoeba/body/amoeba_maker.h"
#include "engine/core/game_object.h"
#include "playground/amoeba_playground.h"

std::vector<AmoebaMaker*> AmoebaPlayground::LiveAmoebas() const {
    std::vector<AmoebaMaker*> live;
    // References whose amoeba is gone give null and do not count towards the limit.
    for (const auto& ref : amoebas)
        if (AmoebaMaker* amoeba = ref.get()) live.push_back(amoeba);
    return live;
}

void AmoebaPlayground::CreateHiddenAmoebaForHatching(engine::Vector3 position) {
    if (hiddenAmoebaForHatching.get() || HasMaxAmoebas() || loadAsFriendAmoebas || !makeHiddenAmoeba) return;
    hiddenAmoebaForHatching = makeHiddenAmoeba(position);
}

AmoebaMaker* AmoebaPlayground::HatchHiddenAmoeba(engine::Vector3 position) {
    AmoebaMaker* amoeba = hiddenAmoebaForHatching.get();
    if (!amoeba) return nullptr;
    // Frees the place, since CreateHiddenAmoebaForHatching refuses while it is taken.
    hiddenAmoebaForHatching.reset();
    amoeba->gameObject().SetActive(true);
    amoeba->CenterAmoebaAtWorldPosition(position, false, true);
    // Only now does it count: two live amoebas become three and HasMaxAmoebas turns true.
    amoebas.emplace_back(amoeba);
    return amoeba;
}

// The hidden amoeba that the next egg hatches: made (switched off, out of the list, unsaved, its
// parents set) whenever an egg nest is set up for play, and revealed (newborn, with a bed, in the
// group, saved, its parents told) when the egg hatches.

#include <algorithm>

#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector3;

namespace {

// Null when the amoeba sits under no master; creation and hatching both check for that.
AmoebaMaster* MasterOf(AmoebaMaker& amoeba) {
    return amoeba.GetComponentInParent<AmoebaMaster>(true);
}

}  // namespace

void AmoebaPlayground::CreateHiddenAmoebaForHatching(Vector3 position) {
    // An amoeba already waiting is kept, so setting up a second nest changes nothing.
    if (amoebaForHatching.get() || HasMaxAmoebas() || loadAsFriendAmoebas) return;
    engine::Log::Info("Creating hidden amoeba for hatching");
    AmoebaMaker* amoeba = nullptr;
    // A set hook replaces the whole path below: no parents, parking or list removal happen here.
    // If it gives null, the slot stays empty and the next call tries again.
    if (makeHiddenAmoeba) {
        amoeba = makeHiddenAmoeba(position);
        amoebaForHatching = amoeba;
        return;
    }
    amoeba = AddNewAmoeba(position, engine::Quaternion(1, 0, 0, 0), true, false, false);
    if (!amoeba) {
        engine::Log::Error("Could not create hidden amoeba for hatching!");
        return;
    }
    amoebaForHatching = amoeba;
    AmoebaMaster* master = MasterOf(*amoeba);
    // The first two controllers of the master become the parents; with fewer than two, none are
    // set here.
    if (master && master->allControllers.size() > 1 && amoeba->family) {
        AmoebaLifeLink* first = master->allControllers[0]->amoebaMaker;
        AmoebaLifeLink* second = master->allControllers[1]->amoebaMaker;
        if (first && second)
            amoeba->family->SetParents(amoeba, first->AmoebaGUID(), second->AmoebaGUID(), true);
    }
    // HatchHiddenAmoeba later searches the master's inactiveControllers for this controller to
    // choose how to wake it.
    if (AmoebaController* controller = amoeba->amoebaController(); controller && master)
        master->InactivateController(*controller);
    // Out of the list whether or not a registry told the playground.
    RemoveAmoebaFromData(*amoeba);
    amoeba->gameObject().SetActive(false);
}

AmoebaMaker* AmoebaPlayground::HatchHiddenAmoeba(Vector3 position) {
    AmoebaMaker* amoeba = amoebaForHatching.get();
    if (!amoeba) return nullptr;
    engine::Log::Info("Hatching hidden amoeba");
    // Both marks are lifted before SaveAmoeba below, so the save does not meet an amoeba still
    // marked as unsaved.
    amoeba->doNotSerialize = false;
    amoeba->doNotUpdateServer = false;
    amoeba->SetBirthAndAllCreationDates(engine::DateTime::Now());
    // Depth is dropped: a nest at (3, 4, 7) hatches at (3, 4, 0).
    const Vector3 at(position.x, position.y, 0);
    if (!makeHiddenAmoeba) AddNewAmoebaBed(at);
    if (Enclosure* enclosure = GetEnclosure()) enclosure->AddAmoebaToEnclosureGroup(*amoeba, true);
    AmoebaMaster* master = MasterOf(*amoeba);
    AmoebaController* controller = amoeba->amoebaController();
    AmoebaMaster::AmoebaControllerInfo* info =
        master && controller ? master->GetInfoForController(*controller) : nullptr;
    // Without a master, controller or info this is false, and the amoeba is switched on and
    // centred directly instead.
    const bool parked =
        info && std::find(master->inactiveControllers.begin(), master->inactiveControllers.end(), info) !=
                    master->inactiveControllers.end();
    if (parked) {
        master->ActivateController(*controller, at);
    } else {
        amoeba->gameObject().SetActive(true);
        amoeba->CenterAmoebaAtWorldPosition(at, false, true);
    }
    // Takes back the RemoveAmoebaFromData done at creation.
    AddAmoebaToData(*amoeba);
    amoeba->SaveAmoeba(true, UploadPriority::High);
    if (master && amoeba->family)
        for (AmoebaMaster::AmoebaControllerInfo* other : master->allControllers) {
            // Only parents present under this master are told; the hatched amoeba itself and links
            // that are not an AmoebaMaker are passed over.
            auto* parent = dynamic_cast<AmoebaMaker*>(other->amoebaMaker);
            if (parent && parent != amoeba && parent->family && amoeba->family->IsAmoebaParent(*parent))
                parent->family->AddChild(parent, amoeba->guid, true);
        }
    // Emptying the slot lets CreateHiddenAmoebaForHatching prepare the next amoeba.
    amoebaForHatching = nullptr;
    if (GameInfoPanel* panel = gameStateInfoPanel.get()) panel->SetAmoebas(LiveAmoebas());
    return amoeba;
}

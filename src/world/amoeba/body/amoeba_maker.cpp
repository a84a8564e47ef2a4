/*
 * Owns an amoeba's records and turns them into a living body. Awake fills the records from
 * inherited values, a saved folder or chance, and Start runs AmoebaGenesis, which builds spheres,
 * anchors, eyes and joints from them and then catches up growth that is due. Update grows the
 * amoeba, moves its state on and saves at intervals, unless the controller is paused. The rest
 * passes switches, sounds, touches and petting to the body parts and the behaviour manager. Links
 * to clothes, snapshots and events go through BodyLinks hooks that may be unset, and parts are
 * held by handles that can become empty, so both are checked before use.
 */
#include "world/amoeba/body/amoeba_maker.h"

#include <algorithm>

#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "world/amoeba/behaviour/amoeba_sphere_movement.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/mitochondrion_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_skills.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

AmoebaMaker::AmoebaMaker() = default;
AmoebaMaker::~AmoebaMaker() = default;

// Copies the settings only. The GUID, records, sphere lists and listener flags are left out, so a
// copy makes its own in Awake and Start and shares no body with its source. A new setting has to
// be added to this list, or copies silently get its default.
AmoebaMaker::AmoebaMaker(const AmoebaMaker& other)
    : AmoebaObject(other),
      AmoebaLifeLink(other),
      TouchHandler::Listener(other),
      EnclosureChangeListener(other),
      temporaryFastGrower(other.temporaryFastGrower),
      numAudioSources(other.numAudioSources),
      forceAsTadpole(other.forceAsTadpole),
      doNotLoadClothes(other.doNotLoadClothes),
      doNotSerialize(other.doNotSerialize),
      doNotUpdateServer(other.doNotUpdateServer),
      isFriendAmoeba(other.isFriendAmoeba),
      amoebaSpherePrefab(other.amoebaSpherePrefab),
      amoebaAnchorPrefab(other.amoebaAnchorPrefab),
      eyePrefab(other.eyePrefab),
      debugSpherePrefab(other.debugSpherePrefab),
      loadFromGUID(other.loadFromGUID),
      cannotGrow(other.cannotGrow),
      printGenome(other.printGenome),
      currentMaxNumberOfSpheres(other.currentMaxNumberOfSpheres),
      initialRotationAngle(other.initialRotationAngle),
      doNotBlink(other.doNotBlink),
      noEyelidStates(other.noEyelidStates),
      _freezeStates(other._freezeStates) {}

engine::DateTime AmoebaMaker::Now() const {
    return engine::DateTime::Now();
}

// ---- Owners

void AmoebaMaker::Inherit(const GeneticsValues* geneticsValues, const TraitsValues* traitsValues) {
    // Takes effect only if it comes before CreateInitialAmoebaData, which Awake calls. A null
    // argument leaves that part to be chosen there.
    if (geneticsValues) inheritGeneticsValues = *geneticsValues;
    if (traitsValues) inheritTraitsValues = *traitsValues;
}

// Fills only the empty slots, so a repeated call keeps the records already there. Snapshots stay
// absent when their hook is not set, which is why their uses are checked.
void AmoebaMaker::MakeMissingRecords() {
    if (!genetics) genetics = std::make_unique<AmoebaGenetics>();
    if (!traits) traits = std::make_unique<AmoebaTraits>();
    if (!family) family = std::make_unique<AmoebaFamily>();
    if (!structure) structure = std::make_unique<AmoebaStructure>();
    if (!explorationInfo) explorationInfo = std::make_unique<AmoebaExplorationInfo>();
    if (!stateDynamics) stateDynamics = std::make_unique<AmoebaStateDynamics>();
    if (!amoebaSkills) amoebaSkills = std::make_unique<AmoebaSkills>();
    if (!amoebaSnapshots && BodyLinks::makeSnapshots) amoebaSnapshots = BodyLinks::makeSnapshots(*this);
}

// Sources are tried in a fixed order: inherited genes, then inherited traits with random genes,
// then the saved folder, then random genes alone. Inherited values therefore win over
// loadFromGUID. A GUID without a saved folder ends in the last case and is treated as a new
// amoeba's data.
bool AmoebaMaker::CreateInitialAmoebaData() {
    MakeMissingRecords();
    if (inheritGeneticsValues) {
        genetics->geneticsRawValues = *inheritGeneticsValues;
        if (inheritTraitsValues) traits->traitsRawValues = *inheritTraitsValues;
    } else if (inheritTraitsValues) {
        genetics->RandomizeGenetics(*this);
        traits->traitsRawValues = *inheritTraitsValues;
    } else if (!loadFromGUID.IsEmpty() && AmoebaFile::AmoebaInfoExists(loadFromGUID.ToString())) {
        LoadRecords();
        // Returns before MakeNewValues, which would initialise the state and skills that were just
        // loaded.
        return true;
    } else {
        genetics->RandomizeGenetics(*this);
    }
    MakeNewValues();
    return true;
}

// Reads each record separately, so one unreadable record does not cost the amoeba the others. Lost
// genes are drawn at random and lost traits start from defaults, both with an error in the log.
void AmoebaMaker::LoadRecords() {
    guid = loadFromGUID;
    bool repairGenetics = false, repairTraits = false;
    if (auto loaded = AmoebaFile::LoadAmoebaGenetics(guid)) {
        genetics->geneticsRawValues = *loaded;
    } else {
        engine::Log::Error("The genes of amoeba " + guid.ToString() + " could not be read; it gets new ones");
        genetics->RandomizeGenetics(*this);
        repairGenetics = true;
    }
    genetics->InitiateAmoebaStateValuesIfRequired(*this);
    if (auto loaded = AmoebaFile::LoadAmoebaTraits(guid)) {
        traits->traitsRawValues = *loaded;
    } else {
        engine::Log::Error("The traits of amoeba " + guid.ToString() +
                           " could not be read; it gets new ones");
        traits->traitsRawValues = TraitsValues();
        repairTraits = true;
    }
    // A missing family, structure or exploration record is no error: family and exploration fall
    // back to empty values, and the structure keeps what it was made with.
    family->familyRawValues = AmoebaFile::LoadAmoebaFamily(guid).value_or(FamilyValues());
    // The structure only points at the genes inside the genetics record. Assigning new raw values
    // keeps the pointer good; replacing the genetics object itself would need this line again.
    structure->genetics = &genetics->geneticsRawValues;
    if (auto loaded = AmoebaFile::LoadAmoebaStructure(guid)) structure->structureRawValues = *loaded;
    *explorationInfo = AmoebaFile::LoadAmoebaExplorationInfo(guid).value_or(AmoebaExplorationInfo());
    LoadAmoebaSphereState();
    stateDynamics->LoadValuesForAmoeba(*this);
    amoebaSkills->LoadValuesForAmoeba(*this);
    if (amoebaSnapshots) amoebaSnapshots->LoadValuesForAmoeba(*this);
    if (AmoebaExposure* exposure = amoebaExposure()) exposure->LoadValuesForAmoeba(*this);
    genetics->InitiateAmoebaStateValuesIfRequired(*this);
    structure->genetics = &genetics->geneticsRawValues;
    setFreezeStates(_freezeStates);
    // A folder that lost its genes or traits keeps its GUID with the fresh records saved at once.
    const AmoebaFile::AmoebaRecords records = Records(nullptr);
    if (repairGenetics) AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::High);
    if (repairTraits) AmoebaFile::SaveAmoebaTraits(records, UploadPriority::High);
}

// The counterpart of LoadRecords for an amoeba without saved data. It keeps the GUID that Awake
// drew.
void AmoebaMaker::MakeNewValues() {
    stateDynamics->InitializeValuesForAmoeba(*this);
    amoebaSkills->InitializeValuesForAmoeba(*this);
    if (amoebaSnapshots) amoebaSnapshots->InitializeValuesForAmoeba(*this);
    if (AmoebaExposure* exposure = amoebaExposure()) exposure->InitializeValuesForAmoeba(*this);
    genetics->InitiateAmoebaStateValuesIfRequired(*this);
    structure->genetics = &genetics->geneticsRawValues;
    setFreezeStates(_freezeStates);
}

void AmoebaMaker::SendCountEvent(const char* eventName, int quantity) const {
    if (BodyLinks::customEvent) BodyLinks::customEvent(eventName, quantity);
}

// Builds the body once; later calls return at once. The records must exist by now, since the genes
// are read without a check.
void AmoebaMaker::AmoebaGenesis() {
    if (hadGenesis) return;
    hadGenesis = true;
    growInitialGrowthsImmediately = true;
    if (auto* renderer = GetComponent<engine::Renderer>()) {
        if (engine::Material* material = renderer->material()) {
            // A borrowed pointer to the renderer's own material, which OnDestroy only clears.
            mainMaterial = material;
            const Float4& c = genetics->geneticsRawValues.bodyColor;
            material->setColor(engine::Color(c.x, c.y, c.z, c.w));
        }
    }
    AmoebaController* controller = amoebaController();
    if (controller) controller->speedMultiplier = genetics->SpeedMultiplier();
    // Old objects and their descriptions go first, so the lists filled below describe this body
    // alone.
    ClearAllObjects();
    structure->genetics = &genetics->geneticsRawValues;
    structure->CreateStructure();
    if (!doNotCreateAmoeba) {
        // The descriptions of all parts are made before any object. The objects then follow in the
        // order in which they depend on each other: spheres before the joints between them,
        // anchors before theirs, and the springs last, since they tie anchors to spheres.
        CreateAmoebaSpheresInfo();
        CreateAmoebaSphereDistanceJointsInfo();
        CreateAmoebaAnchorsInfo();
        CreateAmoebaAnchorFixedJointsInfo();
        CreateAmoebaEyesInfo();
        CreateAnchorToSphereSpringJointsInfo();
        CreateAmoebaSphereObjects(false);
        CreateAmoebaSphereDistanceJoints();
        CreateAmoebaAnchorObjects(false);
        CreateAmoebaAnchorFixedJoints();
        CreateAmoebaEyeObjects();
        CreateAnchorToSphereSpringJoints();
        if (controller) controller->FixAnchors(true);
    }
    matchAmoebaSphereState.reset();
    increaseSpheresToImmediately = -1;
    // Three cases. An amoeba that cannot grow, such as a display copy, is neither grown nor saved
    // here. A newborn is announced and saved at once. A loaded one first gets the growth that is
    // due and is saved only if it grew. Each case also clears growInitialGrowthsImmediately, so
    // growth after genesis is not immediate.
    if (cannotGrow) {
        growInitialGrowthsImmediately = false;
    } else if (loadFromGUID.IsEmpty()) {
        SendCountEvent("AmoebaBirthEvent", _numberOfSpheres);
        growInitialGrowthsImmediately = false;
        SaveAmoeba(true, UploadPriority::Low);
    } else {
        const bool grew = CatchUpGrowth();
        growInitialGrowthsImmediately = false;
        if (grew) SaveAmoeba(false, UploadPriority::Low);
    }
    // The outline comes after the catch-up growth, so it wraps the final set of spheres.
    meshWrapper()->CreateWrapping();
    // A display copy made before its body existed: its pause, monitor and outline now apply.
    if (isDisplayAmoeba) ApplyDisplaySwitches();
    // Clothes come last because accessories hang on the head sphere, which has to exist.
    if (!doNotLoadClothes) LoadWornClothesFromInventory();
}

void AmoebaMaker::LoadWornClothesFromInventory() {
    if (BodyLinks::loadWornClothes) BodyLinks::loadWornClothes(*this);
}

// Brings the shown accessories in line with the given list in two passes: the first removes those
// no longer worn or already destroyed, the second adds what is missing. Items are matched by the
// address of the clothes instance, not by its id, so an equal but newly made instance replaces the
// old object.
void AmoebaMaker::UpdateClothesAccessoryItems(const ClothesInstanceList& clothes) {
    auto listed = [&](const ClothesInstance* instance) {
        return std::any_of(clothes.begin(), clothes.end(),
                           [&](const auto& c) { return c.get() == instance && c->amoebaGUID == guid; });
    };
    // The index moves on only when an entry is kept. If entry 1 of three is erased, entry 2 slides
    // into its place and is looked at next.
    for (size_t i = 0; i < clothesAccessoryItems.size();) {
        ShownAccessory& shown = clothesAccessoryItems[i];
        engine::Component* component = shown.component.get();
        // The component's handle is tested first because item points into that component and may
        // be read only while it lives.
        if (component && listed(shown.item->clothes().get())) {
            ++i;
            continue;
        }
        if (component) engine::Destroy(component->gameObject());
        clothesAccessoryItems.erase(clothesAccessoryItems.begin() + std::ptrdiff_t(i));
    }
    auto shown = [&](const ClothesInstance* instance) {
        return std::any_of(clothesAccessoryItems.begin(), clothesAccessoryItems.end(),
                           [&](const ShownAccessory& s) { return s.item->clothes().get() == instance; });
    };
    for (const auto& instance : clothes) {
        // Body textures are no accessories and are left out here. An instance listed twice is
        // still shown once, as the first round puts it among the shown.
        if (!instance || instance->amoebaGUID != guid || instance->groupIsBodyTexture ||
            shown(instance.get()))
            continue;
        AmoebaController* controller = amoebaController();
        AmoebaSphere* head = controller ? controller->head.get() : nullptr;
        // Checked only when there is something to add, so an update that just removes clothes
        // works without a head and logs nothing. The items not yet added wait for the next call.
        if (!head) {
            engine::Log::Warning("No head sphere to put clothes accessories on");
            return;
        }
        if (!BodyLinks::addClothesAccessory) {
            engine::Log::Warning("No clothes accessory item to show clothes with");
            return;
        }
        engine::GameObject& object =
            engine::GameObject::Create(instance->FullClothesId(), &head->transform());
        ClothesAccessory* item = BodyLinks::addClothesAccessory(object);
        auto* component = dynamic_cast<engine::Component*>(item);
        // Without a component to hold on to, the new object could not be found and removed later,
        // so it goes at once.
        if (!component) {
            engine::Destroy(object);
            continue;
        }
        item->setClothes(instance);
        clothesAccessoryItems.push_back({component, item});
    }
}

void AmoebaMaker::DeleteClothesAccessoryItems() {
    for (ShownAccessory& shown : clothesAccessoryItems)
        if (engine::Component* component = shown.component.get()) engine::Destroy(component->gameObject());
    clothesAccessoryItems.clear();
}

// Entries whose object has been destroyed elsewhere are skipped here but stay in the list until
// the next update or deletion.
std::vector<ClothesAccessory*> AmoebaMaker::ClothesAccessoryItems() const {
    std::vector<ClothesAccessory*> items;
    for (const ShownAccessory& shown : clothesAccessoryItems)
        if (shown.component.get()) items.push_back(shown.item);
    return items;
}

// Writes the date to the descriptions and to the live parts alike, so that the two agree. The next
// growth is worked out last because it counts from lastCreationDate.
void AmoebaMaker::SetBirthAndAllCreationDates(engine::DateTime date) {
    lastCreationDate = date;
    for (auto& info : amoebaSpheresInfo) {
        info->creationDate = date;
        info->appendageCreationDate = date;
    }
    for (auto& info : amoebaAnchorsInfo) info->creationDate = date;
    if (AmoebaController* controller = amoebaController()) {
        for (AmoebaSphere* sphere : controller->LiveSpheres()) {
            sphere->creationDate = date;
            sphere->appendageCreationDate = date;
        }
        for (AmoebaAnchor* anchor : controller->LiveAnchors()) anchor->creationDate = date;
    }
    traits->traitsRawValues.dateOfBirth = date;
    RecalculateNextGrowTime();
}

void AmoebaMaker::RecalculateNextGrowTime() {
    // With 7 spheres this asks for the date at which the eighth is due, counted from the last
    // creation, and keeps it in Unix seconds.
    nextAnchorSphereIncrease =
        GetUnixSeconds(GetCreationDate(_numberOfSpheres, _numberOfSpheres + 1, lastCreationDate));
}

void AmoebaMaker::ClearAllObjects() {
    if (structure) structure->ClearAllObjects();
    ClearAllSceneObjects();
}

// The handles and the descriptions are cleared together; keeping one without the other would leave
// lists that no longer match. Parts already destroyed read as empty and are skipped.
void AmoebaMaker::ClearAllSceneObjects() {
    for (auto& ref : bodySpheres)
        if (AmoebaSphere* sphere = ref.get()) engine::Destroy(sphere->gameObject());
    for (auto& ref : anchorSpheres)
        if (AmoebaAnchor* anchor = ref.get()) engine::Destroy(anchor->gameObject());
    for (auto& ref : amoebaEyes)
        if (EyeScript* eye = ref.get()) engine::Destroy(eye->gameObject());
    bodySpheres.clear();
    anchorSpheres.clear();
    amoebaEyes.clear();
    amoebaSpheresInfo.clear();
    amoebaAnchorsInfo.clear();
    amoebaEyesInfo.clear();
}

// May be called before or after the body exists. The flags take effect at once, while the switches
// on the parts are applied again by AmoebaGenesis when the body is made later.
void AmoebaMaker::SetAsDisplayAmoeba() {
    isDisplayAmoeba = true;
    doNotSerialize = true;
    doNotUpdateServer = true;
    cannotGrow = true;
    ApplyDisplaySwitches();
}

void AmoebaMaker::ApplyDisplaySwitches() {
    // The pause also ends Update early, so a display copy has no growth, state changes or regular
    // saves.
    if (AmoebaController* controller = amoebaController()) controller->paused = true;
    if (AmoebaMonitor* monitor = amoebaMonitor()) monitor->setEnabled(false);
    // The same number as lower and upper bound fixes the detail of the outline.
    OverrideBezierPoints(bezierPointsForDisplayAmoeba, bezierPointsForDisplayAmoeba);
}

// A negative bound leaves the wrappers' own value alone: (-1, 6) changes only their maximum. Both
// numbers are stored even when negative, which drops an earlier override but does not put the
// wrappers' old values back.
void AmoebaMaker::OverrideBezierPoints(int minBezierPoints, int maxBezierPoints) {
    overrideMinBezierPoints = minBezierPoints;
    overrideMaxBezierPoints = maxBezierPoints;
    if (minBezierPoints < 0 && maxBezierPoints < 0) return;
    for (AmoebaMeshWrapper* wrapper : gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false)) {
        if (minBezierPoints >= 0) wrapper->minBezierPoints = minBezierPoints;
        if (maxBezierPoints >= 0) wrapper->maxBezierPoints = maxBezierPoints;
    }
}

// ---- Switches on the whole amoeba

void AmoebaMaker::ForceEyesClosed(bool forceClosed) {
    for (auto& ref : amoebaEyes)
        if (EyeScript* eye = ref.get()) eye->ForceClose(forceClosed);
}

bool AmoebaMaker::IsForceEyesClosed() {
    // The first live master eye answers for all of them, since ForceEyesClosed gives every eye the
    // same order.
    for (auto& ref : amoebaEyes)
        if (EyeScript* eye = ref.get(); eye && eye->IsMasterEye()) return eye->IsForceClosed();
    engine::Log::Error("No master eye found in IsForceEyesClosed");
    return false;
}

void AmoebaMaker::SetOverrideEyeLevels(float overrideAngerLevel, float overrideSadLevel) {
    for (auto& ref : amoebaEyes)
        if (EyeScript* eye = ref.get()) eye->SetOverrideLevels(overrideAngerLevel, overrideSadLevel);
}

void AmoebaMaker::PauseAmoebaMeshWrapper(bool pause) {
    for (AmoebaMeshWrapper* wrapper : gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false))
        wrapper->setEnabled(!pause);
}

// Takes the bodies out of the simulation or puts them back. Ending the pause switches on every
// sphere and anchor, including one that was off before it began.
void AmoebaMaker::PauseSpherePhysics(bool pause) {
    AmoebaController* controller = amoebaController();
    if (!controller) return;
    for (AmoebaSphere* sphere : controller->LiveSpheres())
        if (engine::Rigidbody2D* body = sphere->rb.get()) body->setSimulated(!pause);
    for (AmoebaAnchor* anchor : controller->LiveAnchors())
        if (auto* body = anchor->GetComponent<engine::Rigidbody2D>()) body->setSimulated(!pause);
}

// Stops the physics and also the scripts of spheres, organelles and eyes, which would otherwise go
// on moving parts by themselves. Calls do not nest: one call with false enables everything again.
// The controller's pause is not touched, so Update still grows and saves.
void AmoebaMaker::HoldStill(bool still) {
    PauseSpherePhysics(still);
    engine::GameObject& self = gameObject();
    for (AmoebaSphere* sphere : self.GetComponentsInChildren<AmoebaSphere>(true)) sphere->setEnabled(!still);
    for (NucleusScript* nucleus : self.GetComponentsInChildren<NucleusScript>(true))
        nucleus->setEnabled(!still);
    for (MitochondrionScript* m : self.GetComponentsInChildren<MitochondrionScript>(true))
        m->setEnabled(!still);
    for (EyeScript* eye : self.GetComponentsInChildren<EyeScript>(true)) eye->setEnabled(!still);
    for (RandomEyeDirection* eye : self.GetComponentsInChildren<RandomEyeDirection>(true))
        eye->setEnabled(!still);
}

void AmoebaMaker::StartAmoebaSound(AmoebaSounds::Sounds soundType) {
    // An amoeba without a sound component stays silent; the other sound calls behave the same way.
    if (AmoebaSounds* sounds = amoebaSounds.get()) sounds->StartAmoebaSound(soundType);
}

void AmoebaMaker::StartAmoebaSoundWithAutoFadeOut(AmoebaSounds::Sounds soundType, float duration) {
    if (AmoebaSounds* sounds = amoebaSounds.get())
        sounds->StartAmoebaSoundWithAutoFadeOut(soundType, duration);
}

void AmoebaMaker::PlayShortEffortSound() {
    if (AmoebaSounds* sounds = amoebaSounds.get()) sounds->PlayShortEffortSound();
}

void AmoebaMaker::StopAmoebaSound(AmoebaSounds::Sounds soundType) {
    if (AmoebaSounds* sounds = amoebaSounds.get()) sounds->StopAmoebaSound(soundType);
}

// ---- What its behaviour manager runs

bool AmoebaMaker::IsActiveBehaviorHighPriority() const {
    // The lookup is not const, so the cast is needed here; only a question is put to the manager.
    BehaviorManager* behaviors = const_cast<AmoebaMaker*>(this)->behaviorManager();
    return behaviors && behaviors->IsActiveBehaviorHighPriority();
}
bool AmoebaMaker::IsActiveBehaviorOfType(std::type_index behavior) const {
    BehaviorManager* behaviors = const_cast<AmoebaMaker*>(this)->behaviorManager();
    return behaviors && behaviors->IsActiveBehaviorOfType(behavior);
}

// ---- Touch listener

bool AmoebaMaker::HandleTouchDown(TouchHandler::TouchInfo& info) {
    // The finger on the body no longer pans the camera, whether or not petting is allowed.
    if (TouchCamera* camera = touchCamera()) camera->StealTouchID(info.pointerID);
    BehaviorManager* behaviors = behaviorManager();
    // Petting starts before the behaviours see the touch. Whether the touch counts as handled is
    // their answer alone, so petting by itself does not claim it.
    if (behaviors && behaviors->CanPet()) BeginPetMovement(false);
    return behaviors && behaviors->HandleTouchDown(info);
}
bool AmoebaMaker::HandleLongPress(TouchHandler::TouchInfo& info) {
    BehaviorManager* behaviors = behaviorManager();
    return behaviors && behaviors->HandleLongPress(info);
}
void AmoebaMaker::HandleTouchMove(TouchHandler::TouchInfo& info) {
    if (BehaviorManager* behaviors = behaviorManager()) behaviors->HandleTouchMove(info);
}
void AmoebaMaker::HandleTouchUp(TouchHandler::TouchInfo& info) {
    if (BehaviorManager* behaviors = behaviorManager()) behaviors->HandleTouchUp(info);
    // A lifted finger lets the petting run out by itself, while a cancelled touch below ends it at
    // once.
    EndPetMovement(false);
}
void AmoebaMaker::HandleTouchCancel(TouchHandler::TouchInfo& info) {
    if (BehaviorManager* behaviors = behaviorManager()) behaviors->HandleTouchCancel(info);
    EndPetMovement(true);
}

// ---- Petting (only an amoeba with a head sphere can be petted)

PetMovement* AmoebaMaker::HeadPetMovement() {
    // Gives null when there is no controller, no head, or no movement of the petting type on the
    // head. Both petting methods rely on this one check.
    AmoebaController* controller = amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    return head ? dynamic_cast<PetMovement*>(head->GetLocalMovement(AmoebaSphere::LocalMovement::Pet))
                : nullptr;
}

void AmoebaMaker::BeginPetMovement(bool extendIfActive) {
    PetMovement* pet = HeadPetMovement();
    if (!pet) return;
    // A running pet is prolonged only on request; otherwise it is started again from the
    // beginning.
    if (extendIfActive && pet->enabled()) {
        pet->ExtendDuration(false);
        return;
    }
    // Controller and head are not checked again: the movement was found through them.
    amoebaController()->head->StartLocalMovement(AmoebaSphere::LocalMovement::Pet);
}

void AmoebaMaker::EndPetMovement(bool immediate) {
    PetMovement* pet = HeadPetMovement();
    if (!pet || !pet->enabled()) return;
    if (immediate)
        amoebaController()->head->EndLocalMovement(AmoebaSphere::LocalMovement::Pet);
    else
        pet->BeginWaitToEndState();
}
void AmoebaMaker::HandleSingleTap(TouchHandler::TouchInfo& info) {
    if (BehaviorManager* behaviors = behaviorManager()) behaviors->HandleSingleTap(info);
}
void AmoebaMaker::HandleDoubleTap(TouchHandler::TouchInfo& info) {
    if (BehaviorManager* behaviors = behaviorManager()) behaviors->HandleDoubleTap(info);
}

// ---- What the life model asks

std::string AmoebaMaker::AmoebaName() const {
    // The name is empty until the traits record has been made.
    return traits ? traits->traitsRawValues.name : std::string();
}

bool AmoebaMaker::IsPaused() const {
    AmoebaController* controller = const_cast<AmoebaMaker*>(this)->amoebaController();
    return controller && controller->paused;
}

AmoebaSounds* AmoebaMaker::Sounds() {
    return amoebaSounds.get();
}

SoundPlayer* AmoebaMaker::AmoebaSoundPlayer() {
    return soundPlayer.get();
}

AmoebaMonitor* AmoebaMaker::Monitor() {
    return amoebaMonitor();
}

// ---- Engine steps

void AmoebaMaker::Awake() {
    // Has to come before the data is made: loading replaces this GUID with the saved one, and a
    // later draw would overwrite that.
    guid = engine::Guid::NewGuid();
    // Without both templates the amoeba keeps its records but gets no spheres, anchors or eyes.
    doNotCreateAmoeba =
        !engine::Templates::Has(amoebaSpherePrefab) || !engine::Templates::Has(amoebaAnchorPrefab);
    _numberOfSpheres = 1;
    _numberOfAnchors = 1;
    contactFilter = engine::ContactFilter2D();
    CreateInitialAmoebaData();
    if (TouchHandler* handler = GetComponent<TouchHandler>()) {
        handler->AddListener(*this);
        // Remembered so that OnDestroy takes back only a registration that was made.
        listeningToTouches = true;
    }
}

void AmoebaMaker::Start() {
    // The root's own turn moves into the starting angle before the next line resets it. A root at
    // 30 degrees with a setting of 15 gives 45; in the other order the 30 would be lost.
    initialRotationAngle += transform().localEulerAngles().z;
    transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // A zero countdown makes the first unpaused Update save at once instead of after a full
    // interval.
    timeToNextSave = 0;
    AmoebaGenesis();
    // Worked out after genesis, since catch-up growth can change both the sphere count and the
    // last creation date.
    nextAnchorSphereIncrease =
        GetUnixSeconds(GetCreationDate(_numberOfSpheres, _numberOfSpheres + 1, lastCreationDate));
    if (EnclosureLink* own = enclosureLink()) {
        own->AddChangeListener(*this, EnclosureChangeListener::ChangeType::ItemRemoved);
        listeningToEnclosure = true;
    }
}

void AmoebaMaker::Update() {
    AmoebaController* controller = amoebaController();
    if (controller && controller->paused) return;
    UpdateGrow();
    if (stateDynamics) stateDynamics->UpdateRealWorldMetrics(*this, false);
    timeToNextSave -= engine::Time::deltaTime();
    if (timeToNextSave <= 0) {
        // The countdown restarts even when saving is switched off, so the switches are looked at
        // once per interval.
        timeToNextSave = timeBetweenSaves;
        // doNotSerialize stops the save altogether, while doNotUpdateServer still saves but with
        // the upload priority Never.
        if (stateDynamics && regularSaveToDisk && !doNotSerialize)
            stateDynamics->SaveStates(doNotUpdateServer ? UploadPriority::Never : UploadPriority::Low);
    }
    if (printGenome) {
        engine::Log::Info(genetics->GeneticsString());
        // Works as a one-time request: it is cleared after printing, or the genes would be logged
        // every frame.
        printGenome = false;
    }
}

void AmoebaMaker::OnDisable() {
    // Keeps what changed since the last regular save. It does not ask regularSaveToDisk, so an
    // amoeba without regular saves is still saved here.
    if (stateDynamics && !doNotSerialize)
        stateDynamics->SaveStates(doNotUpdateServer ? UploadPriority::Never : UploadPriority::Low);
}

void AmoebaMaker::OnDestroy() {
    // The enclosure is looked up again because it may be gone by now; the flag alone does not
    // prove that it is still there.
    if (listeningToEnclosure)
        if (EnclosureLink* own = enclosureLink()) own->RemoveChangeListener(*this);
    listeningToEnclosure = false;
    // The renderer owns its material copy and drops it with itself.
    mainMaterial = nullptr;
    if (listeningToTouches)
        if (TouchHandler* handler = GetComponent<TouchHandler>()) handler->RemoveListener(*this);
    listeningToTouches = false;
}

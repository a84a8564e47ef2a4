/*
 * Runs an egg from laying to hatching: it ages, gathers dirt, is cleaned, saves itself and finally
 * gives way to a newborn and two shell halves. Progress, dirt and the time of the last update are
 * the shared state: loading restores them, frame updates advance them, and the dirt level drives
 * both the drawn texture and readiness. Physics steps jiggle a ready egg and push a freshly laid
 * one out of its parent. The shell halves are taken from the pool at start and parked there.
 * Hatching hands them the egg's texture before the egg is removed, so that order matters.
 */
#include "world/care/egg_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/graphics.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/care/care_behavior_helpers.h"
#include "world/care/care_for_egg_behavior.h"
#include "world/care/care_items.h"
#include "world/care/egg_cracked_item.h"
#include "world/care/egg_nest_item.h"
#include "world/care/move_egg_to_nest_behavior.h"
#include "world/care/sleep_playground_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// The engine's general date form "M/d/yyyy h:mm:ss AM" (as older saves wrote it), into the
// 24-hour form that the exact reader takes.
std::optional<engine::DateTime> ReadGeneralDate(const std::string& text) {
    // The first space ends the day and the last one starts the AM or PM mark. With no space or
    // just one, the two positions are equal and the text is rejected.
    const size_t space = text.find(' '), last = text.rfind(' ');
    if (space == std::string::npos || last == space) return std::nullopt;
    const std::string day = text.substr(0, space), time = text.substr(space + 1, last - space - 1);
    const std::string half = text.substr(last + 1);
    const size_t colon = time.find(':');
    if (colon == std::string::npos || (half != "AM" && half != "PM")) return std::nullopt;
    std::optional<int> hour = engine::ParseInt(time.substr(0, colon));
    if (!hour || *hour < 1 || *hour > 12) return std::nullopt;
    // Twelve wraps to zero before the afternoon offset: 12 AM gives 0, 12 PM gives 12 and 1 PM
    // gives 13.
    const int hour24 = (*hour % 12) + (half == "PM" ? 12 : 0);
    return engine::DateTime::ParseExact(day + " " + std::to_string(hour24) + time.substr(colon),
                                        "M/d/yyyy H:mm:ss");
}

std::optional<engine::DateTime> ReadDate(const std::string& text) {
    // The config form is tried first, and the general form is read only when that fails.
    if (auto date = PlaygroundItem::ConfigStringToDate(text)) return date;
    return ReadGeneralDate(text);
}
// A finite number only: "NaN" and "Infinity" do not parse.
std::optional<double> ReadNumber(const std::string& text) {
    std::optional<double> value = PlaygroundItem::ConfigStringToNumber(text);
    // A NaN would pass through std::clamp unchanged, because its comparisons are false, and would
    // then stay in progress or dirtiness and be saved again.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}
}  // namespace

// ---- Derived values

float EggItem::WorldRadius() {
    // The collider's radius is local, so the x scale turns it into world units; this takes the egg
    // to be scaled evenly. Without a collider the egg counts as a point.
    engine::CircleCollider2D* collider = circleCollider();
    return collider ? collider->radius() * collider->transform().lossyScale().x : 0.0f;
}

bool EggItem::CanShake() {
    AmoebaPlayground* playground = amoebaPlayground();
    // An egg without a playground skips this check and is judged by its progress alone.
    if (playground && (playground->loadAsFriendAmoebas || playground->HasMaxAmoebas())) return false;
    return progress >= 1;
}

std::vector<AmoebaMaker*> EggItem::ActiveAmoebas() {
    // The list is built afresh on each call and holds plain pointers, so use it at once and do not
    // keep it. Controllers whose maker is not an AmoebaMaker are left out.
    std::vector<AmoebaMaker*> found;
    AmoebaMaster* master = amoebaMaster();
    if (!master) return found;
    for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
        if (info)
            if (auto* maker = dynamic_cast<AmoebaMaker*>(info->amoebaMaker)) found.push_back(maker);
    return found;
}

bool EggItem::HasAmoebaOverlap() {
    engine::CircleCollider2D* collider = circleCollider();
    if (!collider) return false;
    for (AmoebaMaker* amoeba : ActiveAmoebas())
        if (amoeba->HasAmoebaOverlap(*collider)) return true;
    return false;
}

bool EggItem::InPlaygroundMode() {
    return IsInPlaygroundMode();
}

void EggItem::setEggInNest(bool inNest) {
    eggInNest_ = inNest;
    // Arriving in the nest is saved at once instead of waiting for the periodic save; leaving it
    // is not.
    if (inNest) UpdateProgressAndSave(true);
}

// ---- Progress and dirt

void EggItem::UpdateProgressAndSave(bool forceSave) {
    const engine::DateTime now = engine::DateTime::Now();
    // If the clock was set back, no time is credited, but lastUpdate still moves to the new time
    // below, so counting goes on from there.
    if (now > lastUpdate) {
        // One call credits at most 24 hours. At 1/48 per hour, an egg left alone for three days
        // gains 0.5, not 1.5.
        const double hours = std::clamp((now - lastUpdate).TotalHours(), 0.0, maxTimeProgressHours);
        progress += hours * progressPerHour;
    }
    // Cleaning counts as the drop in dirt since the last update: going from 0.6 to 0.2 gives 0.4
    // and adds 0.04 progress. If the dirt grew instead, the clamp makes the gain zero, so dirt
    // does not take progress away.
    const double gain = std::clamp(lastDirtiness - dirtiness, 0.0, 1.0);
    progress = std::clamp(progress + gain * progressPerFullClean, 0.0, 1.0);
    // Moving the baseline here keeps the same cleaning from being credited again on the next call.
    lastDirtiness = dirtiness;
    lastUpdate = now;
    updateRemain = updateDuration;
    --updateSaveRemain;
    // Counting down from 3, every third unforced call saves, which is about every three seconds in
    // play. A forced save also restarts the count.
    if (updateSaveRemain < 1 || forceSave) {
        updateSaveRemain = updateSaveCount;
        SaveConfigString();
    }
}

void EggItem::IncreaseDirtiness(double seconds) {
    // Full dirt takes two hours, or 7200 seconds, so half an hour adds 0.25.
    dirtiness = std::clamp(dirtiness + seconds / (hoursForFullDirty * 3600.0), 0.0, 1.0);
}

void EggItem::CleanEgg(float amount) {
    // Only the dirt changes here; the progress earned follows at the next UpdateProgressAndSave,
    // which compares against lastDirtiness. Cleaning below zero earns nothing more.
    dirtiness = std::clamp(dirtiness - double(amount), 0.0, 1.0);
}

// ---- Config string

void EggItem::SaveConfigString() {
    // Without an owned instance there is nowhere to store the state, so the egg lives only in
    // memory. lastDirtiness is not stored: the callers here set it equal to dirtiness first, so
    // the saved dirt has already been credited.
    if (!ownedInstance) return;
    ConfigDictionary parms;
    parms.Set(layDateKey, ConfigStringDate(layDate));
    parms.Set(lastUpdateKey, ConfigStringDate(lastUpdate));
    parms.Set(progressKey, ConfigStringNumber(progress));
    parms.Set(dirtinessKey, ConfigStringNumber(dirtiness));
    ownedInstance->SetConfigString(CreateConfigString(parms));
}

void EggItem::LoadConfigString() {
    const engine::DateTime now = engine::DateTime::Now();
    // These defaults stand for keys that are absent or unreadable. Starting lastUpdate at now
    // means that a lost time stamp credits no time and adds no dirt.
    layDate = lastUpdate = now;
    progress = 0;
    dirtiness = 0;
    if (!ownedInstance) return;
    const ConfigDictionary pairs = ParseConfigString(&ownedInstance->ConfigString());
    for (const auto& [key, value] : pairs) {
        const std::string text = value.value_or("");
        // A bad value is logged and skipped, so one damaged entry does not cost the egg the
        // others.
        auto fail = [&](const char* what) {
            engine::Log::Error(std::string("Error parsing ") + what + ": " + key + "=" + text);
        };
        if (key == layDateKey) {
            if (auto date = ReadDate(text))
                layDate = *date;
            else
                fail("layDate");
        } else if (key == lastUpdateKey) {
            if (auto date = ReadDate(text))
                lastUpdate = *date;
            else
                fail("lastUpdate");
        } else if (key == progressKey) {
            if (auto number = ReadNumber(text))
                progress = *number;
            else
                fail("progress");
        } else if (key == dirtinessKey) {
            if (auto number = ReadNumber(text))
                dirtiness = lastDirtiness = *number;
            else
                fail("dirtiness");
        }
    }
}

void EggItem::OwnedInstanceInitialized() {
    RollingBallItem::OwnedInstanceInitialized();
    LoadConfigString();
    const engine::DateTime now = engine::DateTime::Now();
    // The dirt for the time away must be added before UpdateProgressAndSave, which overwrites
    // lastUpdate with the present time.
    if (now > lastUpdate) IncreaseDirtiness((now - lastUpdate).TotalSeconds());
    // The dirt grown while away is no cleaning credit.
    lastDirtiness = dirtiness;
    UpdateProgressAndSave(true);
}

// ---- Drawing

void EggItem::ApplyPropertyBlock() {
    if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->SetPropertyBlock(propertyBlock);
}

void EggItem::RedrawTextureIfRequired(bool force) {
    // Changes up to 0.01 are not redrawn, which at the normal rate means a redraw about every 72
    // seconds. The two end tests make sure a fully clean or fully dirty egg is still drawn
    // exactly. textureDirtiness starts at minus infinity, so the first call redraws in any case.
    const bool redraw = force || (dirtiness <= 0 && textureDirtiness > 0) ||
                        (dirtiness >= 1 && textureDirtiness < 1) ||
                        std::fabs(dirtiness - textureDirtiness) > dirtinessUpdateThreshold;
    if (!redraw) return;
    textureDirtiness = dirtiness;
    ++redrawCount;
    engine::RenderTexture* target = renderTexture.get();
    if (!target) return;
    // The render target is global to the graphics layer, so the previous one is put back after
    // drawing; otherwise later drawing would land in the egg's texture.
    engine::RenderTexture* previous = engine::Graphics::renderTarget();
    engine::Graphics::SetRenderTarget(target);
    engine::Graphics::PushMatrix();
    engine::Graphics::LoadPixelMatrix();
    // The clean egg goes first at full opacity, then the dirt over it. Half dirt is drawn at 0.5
    // times 0.3, or 0.15, so the egg shows through even at its dirtiest.
    BlitTexture(eggTexture, 1);
    BlitTexture(dirtyTexture, float(dirtiness) * maxDirtyAlpha);
    engine::Graphics::PopMatrix();
    engine::Graphics::SetRenderTarget(previous);
}

void EggItem::BlitTexture(const std::shared_ptr<engine::Sprite>& sprite, float alpha) {
    if (!sprite || !sprite->texture()) return;
    const std::shared_ptr<engine::Texture>& texture = sprite->texture();
    const engine::Rect r = sprite->textureRect();
    const float w = float(texture->width()), h = float(texture->height());
    // Drawing takes the source as fractions of the whole texture, since a sprite may fill just a
    // part of it. A sprite 64 wide at x 128 in a texture 512 wide gives x 0.25 and width 0.125.
    const engine::Rect source(r.x / w, r.y / h, r.width / w, r.height / h);
    // The engine multiplies by the tint: white at the opacity draws the picture as it is.
    engine::Graphics::DrawTexture(engine::Rect(0, 0, float(renderTextureDim), float(renderTextureDim)),
                                  texture, source, engine::Color(1, 1, 1, alpha));
}

// ---- Shells

EggCrackedItem* EggItem::NewCrackedItem() {
    TransientPlaygroundItems* pool = transientItems();
    // Null is returned when there is no pool, no container or an item of another type;
    // crackedItems grows only on success.
    if (!pool) return nullptr;
    PlaygroundItemContainer* box = pool->NewItem<EggCrackedItem>(engine::Vector3(0.0f), false, false);
    EggCrackedItem* half = box ? dynamic_cast<EggCrackedItem*>(box->playgroundItem.get()) : nullptr;
    if (!half) return nullptr;
    // Parked, the half stands outside the playground and could not find its pool by its parents.
    half->setTransientItems(pool);
    crackedItems.emplace_back(half);
    return half;
}

EggCrackedItem* EggItem::GetOtherCrackedItem(EggCrackedItem* item) {
    // Returns the first live half other than the one given, or null while the partner has not been
    // made or is gone.
    for (const auto& ref : crackedItems)
        if (EggCrackedItem* half = ref.get(); half && half != item) return half;
    return nullptr;
}

// ---- Keeping out of amoeba bodies

bool EggItem::ExcludeFromAmoeba(AmoebaMaker& amoeba, bool syncTransforms) {
    if (amoeba.numberOfSpheres() <= 1) return false;
    const Vector3 at = transform().position();
    // Only the egg's centre is tested, so an egg that merely touches the body from outside stays
    // where it is. The result is true when the centre was inside.
    if (!amoeba.PointInsideAmoeba(Vector2(at.x, at.y))) return false;
    AmoebaSphere* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : amoeba.bodySpheres)
        if (AmoebaSphere* sphere = ref.get()) {
            const float d = CareMath::PlanarSqrDistance(sphere->transform().position(), at);
            if (d < best) {
                best = d;
                nearest = sphere;
            }
        }
    if (!nearest) return true;
    Vector3 direction(0.0f);
    AmoebaSphere* previous = nearest->previousBodySphere.get();
    AmoebaSphere* next = nearest->nextBodySphere.get();
    if (previous && next) {
        const Vector3 tangent =
            CareMath::Planar(next->transform().position() - previous->transform().position());
        // The cross product turns the line between the two neighbours a quarter turn
        // counterclockwise: (1, 0) becomes (0, 1). That points out of the body where its spheres
        // run clockwise.
        direction = CareMath::PlanarNormalized(glm::cross(tangent, Vector3(0, 0, -1)));
    }
    auto sq = [](const Vector3& v) { return v.x * v.x + v.y * v.y; };
    // A normalized direction has a squared length of 1, so a value under 0.5 means that none was
    // found. The fallbacks are the line from the body's anchor centre through the sphere, then the
    // head's forward direction from the head itself.
    if (sq(direction) < 0.5f)
        direction = CareMath::PlanarNormalized(nearest->transform().position() - amoeba.AnchorCenter());
    if (sq(direction) < 0.5f) {
        AmoebaController* controller = amoeba.amoebaController();
        if (controller) {
            direction = controller->HeadUnitForward();
            if (AmoebaSphere* head = controller->head.get()) nearest = head;
        }
    }
    // The distance is the sum of both radii, so the two circles just touch: an egg of 0.5 beside a
    // sphere of 0.3 ends 0.8 from its centre.
    const Vector3 target = nearest->transform().position() + direction * (WorldRadius() + nearest->Radius());
    // The egg hangs under its container: the container moves first, so that the egg's own move
    // is the last word on where it lies.
    if (PlaygroundItemContainer* box = container.get())
        box->transform().setPosition(Vector3(target.x, target.y, box->transform().position().z));
    transform().setPosition(Vector3(target.x, target.y, transform().position().z));
    if (syncTransforms) engine::Physics2D::SyncTransforms();
    return true;
}

void EggItem::ExcludeFromAmoebas() {
    bool moved = false;
    // The call stands before the "or" on purpose: the other way round, the first move would
    // short-circuit the test and the remaining amoebas would be skipped. Physics is then synced
    // once for all moves.
    for (AmoebaMaker* amoeba : ActiveAmoebas()) moved = ExcludeFromAmoeba(*amoeba, false) || moved;
    if (moved) engine::Physics2D::SyncTransforms();
}

// ---- Laying

void EggItem::StartExpelling(AmoebaMaker& amoeba) {
    expellingFromAmoeba = &amoeba;
    // Brings the physics shapes up to date with the egg's position, because FixedUpdate decides by
    // collider overlap whether the laying is over.
    if (InPlaygroundMode()) engine::Physics2D::SyncTransforms();
}

void EggItem::PlayLayClip() {
    PlayAudioClip(layClip, -1);
}

void EggItem::EggLayed() {
    // A laid egg starts from zero at this moment, and saving at once replaces whatever its
    // instance held before.
    layDate = lastUpdate = engine::DateTime::Now();
    progress = 0;
    dirtiness = lastDirtiness = 0;
    updateRemain = 1;
    updateSaveRemain = 3;
    SaveConfigString();
}

void EggItem::EndExpelling() {
    // The reference is cleared to stop the pushing in FixedUpdate; then the egg is moved out of
    // any body its centre still lies in.
    expellingFromAmoeba.reset();
    ExcludeFromAmoebas();
}

// ---- Ignoring amoebas

void EggItem::AddIgnoreAmoeba(AmoebaMaker& amoeba) {
    // An amoeba is listed once, so a single RemoveIgnoreAmoeba undoes repeated adds.
    for (const auto& ref : ignoreAmoebas)
        if (ref.get() == &amoeba) return;
    ignoreAmoebas.emplace_back(&amoeba);
    SetLayerToIgnoreAmoebaCollisions();
}

void EggItem::RemoveIgnoreAmoeba(AmoebaMaker& amoeba) {
    // References to amoebas that no longer exist are swept out along the way.
    std::erase_if(ignoreAmoebas,
                  [&](const engine::Ref<AmoebaMaker>& r) { return r.get() == &amoeba || !r.get(); });
    SetLayerToIgnoreAmoebaCollisions();
}

bool EggItem::IsIgnoringAmoeba(const AmoebaMaker& amoeba) const {
    for (const auto& ref : ignoreAmoebas)
        if (ref.get() == &amoeba) return true;
    return false;
}

void EggItem::PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& ignoreList) {
    RollingBallItem::PopulateIgnoreAmoebaCollisions(ignoreList);
    for (const auto& ref : ignoreAmoebas)
        if (ref.get()) ignoreList.push_back(ref);
}

// ---- Tap and hatching

void EggItem::HandleSingleTap(TouchInfo& info) {
    RollingBallItem::HandleSingleTap(info);
    HandleTap();
}

void EggItem::HandleTap() {
    EggNestItem* nest = owningNest.get();
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
        if (BehaviorManager* manager = closest->behaviorManager()) {
            manager->ReplaceActiveBehaviors<ExploreItemBehavior>(true, static_cast<PlaygroundItem*>(this),
                                                                 true);
            // An egg without a nest, or whose nest already holds an egg, is cared for where it
            // lies; if the nest is empty, the amoeba is sent to carry the egg there.
            if (!nest || nest->HasEggInNest())
                manager->ReplaceActiveBehaviors<CareForEggBehavior>(true, static_cast<PlaygroundItem*>(this),
                                                                    true);
            else
                manager->ReplaceActiveBehaviors<MoveEggToNestBehavior>(
                    true, static_cast<PlaygroundItem*>(this), &nest->gameObject(), true);
        }
    // After a successful hatch the egg is on its way out, so the nest's canvas must not be toggled
    // as well.
    if (nest && HatchEgg()) return;
    if (eggInNest_ && nest) nest->ToggleCanvas();
}

bool EggItem::HatchAmoeba() {
    if (!owningNest.get()) return false;
    AmoebaPlayground* playground = amoebaPlayground();
    AmoebaMaker* amoeba = playground ? playground->HatchHiddenAmoeba(transform().position()) : nullptr;
    hatchedAmoeba = amoeba;
    return amoeba != nullptr;
}

bool EggItem::HatchEgg() {
    // All conditions are tested before anything changes, so a refused hatch leaves the egg as it
    // was. The ball renderer, switched off below, also marks an egg that has hatched and makes a
    // second call stop here.
    engine::MeshRenderer* ball = ballRenderer.get();
    if (!eggInNest_ || !CanShake() || dirtiness > dirtinessForShaking || !gameObject().activeInHierarchy() ||
        (ball && !ball->enabled()) || HasAmoebaOverlap())
        return false;
    // Done before HatchAmoeba, because the newborn appears at the egg's position.
    ExcludeFromAmoebas();
    if (ball) ball->setEnabled(false);
    if (engine::CircleCollider2D* collider = circleCollider()) collider->setEnabled(false);
    if (engine::Transform* shade = shadow.get()) shade->gameObject().SetActive(false);
    HatchAmoeba();
    PlayAudioClip(crackClip, -1);
    for (const auto& ref : crackedItems) {
        EggCrackedItem* half = ref.get();
        if (!half) continue;
        // Into the playground through the pool, which counts it as active again.
        PlaygroundItemContainer* box = half->container.get();
        if (TransientPlaygroundItems* pool = transientItems(); pool && box)
            pool->AddTransientItemToPlayground(*box);
        // In play the half stands outside its container, which stays switched off: its trigger box
        // would otherwise block placement where the egg lay. Only a half still inside it (an
        // enclosure without a placement controller) needs it on to be seen.
        if (box && half->transform().parent() == &box->transform()) box->gameObject().SetActive(true);
        half->gameObject().SetActive(true);
        if (!half->IsInPlaygroundMode()) half->SetupForPlayground();
        // The half is activated and set up for the playground before it is told that it is
        // cracked.
        half->SetIsCracked(true, true);
        if (renderTexture) half->AdoptTexture(renderTexture);
    }
    // The halves share the texture now. Dropping the egg's reference keeps OnDestroy from
    // destroying the picture they are still drawn with.
    renderTexture.reset();
    std::vector<EggCrackedItem*> halves;
    for (const auto& ref : crackedItems)
        if (EggCrackedItem* half = ref.get()) halves.push_back(half);
    // The nest is told while the egg still exists, since it is handed both the egg and its halves.
    if (EggNestItem* nest = owningNest.get()) nest->EggCracked(this, halves);
    // An enclosure consumes the egg as an owned item; without one, the container is destroyed
    // together with the egg, or the egg alone if it has no container.
    if (Enclosure* home = enclosure())
        home->ConsumePlaygroundItem(*this);
    else if (PlaygroundItemContainer* box = container.get())
        engine::Destroy(box->gameObject());
    else
        engine::Destroy(gameObject());
    return true;
}

// ---- Steps

void EggItem::Awake() {
    RollingBallItem::Awake();
    setZScaleToOneWhenScalingInOrOut = false;
    renderTexture = engine::RenderTexture::Create(renderTextureDim, renderTextureDim, 24);
    if (renderTexture) {
        engine::RenderTexture* previous = engine::Graphics::renderTarget();
        // White at no opacity: the egg's outline shows instead of a white square.
        renderTexture->Clear(engine::Color(1, 1, 1, 0));
        engine::Graphics::SetRenderTarget(previous);
    }
    if (!meshRenderer.get()) meshRenderer = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    propertyBlock.SetTexture("_MainTex", renderTexture);
    ApplyPropertyBlock();
}

void EggItem::OnEnable() {
    RollingBallItem::OnEnable();
    // The block is applied again on every enable, so the renderer keeps showing this egg's own
    // texture.
    ApplyPropertyBlock();
}

void EggItem::Start() {
    RollingBallItem::Start();
    activateWhenTouched = false;
    if (transientItems()) {
        // The top half is made first. Without an inventory the second would fail too, so the loop
        // ends; after any other failure the second half is still tried.
        for (const bool top : {true, false}) {
            EggCrackedItem* half = NewCrackedItem();
            if (!half && !EnclosureLinks::Inventory()) {
                // The pool makes items through the inventory; a scene without one (an example's)
                // shows the egg whole.
                engine::Log::Warning(
                    "Could not create cracked item of egg: there is no inventory, on purpose, so the egg has "
                    "no "
                    "shell halves");
                break;
            }
            if (!half) {
                engine::Log::Error("Could not create cracked item of egg!");
                continue;
            }
            // A half the pool hands out again starts afresh for this egg.
            half->ResetForEgg(this, top);
        }
        // Hidden in the pool until the egg hatches.
        if (TransientPlaygroundItems* pool = transientItems())
            for (const auto& ref : crackedItems)
                if (EggCrackedItem* half = ref.get()) pool->InactivateItem(*half, false);
    }
    updateRemain = 1;
    updateSaveRemain = 3;
    RedrawTextureIfRequired(true);
}

void EggItem::Update() {
    RollingBallItem::Update();
    if (InPlaygroundMode()) {
        // Unscaled time keeps dirt and updates in step with the real clock even when the game is
        // slowed or paused.
        const float dt = engine::Time::unscaledDeltaTime();
        updateRemain -= dt;
        if (updateRemain <= 0) UpdateProgressAndSave(false);
        IncreaseDirtiness(dt);
    }
    RedrawTextureIfRequired(false);
}

void EggItem::FixedUpdate() {
    engine::MeshRenderer* ball = ballRenderer.get();
    // Shaking stops while the player drags the egg and once its ball is hidden by hatching.
    if ((!ball || ball->enabled()) && IsShaking() && !IsDragging()) {
        shakeRemain -= engine::Time::deltaTime();
        if (shakeRemain <= 0) {
            if (engine::Rigidbody2D* body = rb.get()) {
                const float angle = engine::Random::Range(0.0f, 360.0f);
                // A random turn about z gives any direction in the plane. The egg jumps up to 1.25
                // units that way, then waits up to a second; shakeRemain starts at zero, so a
                // newly ready egg jumps on its first step.
                const Vector3 up = engine::QuaternionAngleAxis(angle, Vector3(0, 0, 1)) * transform().up();
                const float distance = shakeTranslateRange.RandomValueInRange();
                const Vector2 at = body->position();
                body->MovePosition(Vector2(at.x + up.x * distance, at.y + up.y * distance));
            }
            shakeRemain = shakeDuration.RandomValueInRange();
        }
    }
    RollingBallItem::FixedUpdate();
    AmoebaMaker* laying = expellingFromAmoeba.get();
    if (!laying) return;
    // Being picked up or leaving the playground ends the laying early, so the push does not fight
    // the player's hand.
    if (IsDragging() || !InPlaygroundMode()) {
        EndExpelling();
        return;
    }
    engine::CircleCollider2D* collider = circleCollider();
    if (collider && laying->HasAmoebaOverlap(*collider)) {
        AmoebaController* controller = laying->amoebaController();
        AmoebaSphere* tail = controller ? controller->tail.get() : nullptr;
        const Vector3 at = transform().position();
        // With its centre inside the body, the egg is first set just behind the tail, touching it,
        // so that the push drives it away from the amoeba and not through it.
        if (tail && laying->PointInsideAmoeba(Vector2(at.x, at.y))) {
            const Vector3 out =
                tail->transform().position() + tail->RearDirection() * (tail->Radius() + WorldRadius());
            transform().setPosition(Vector3(out.x, out.y, at.z));
            engine::Physics2D::SyncTransforms();
        }
        if (controller)
            if (engine::Rigidbody2D* body = rb.get()) {
                // Multiplying by the mass gives light and heavy eggs the same acceleration.
                const Vector3 back = controller->TailUnitBackward() * (expelForce * body->mass());
                body->AddForce(Vector2(back.x, back.y));
            }
    } else {
        EndExpelling();
    }
}

void EggItem::OnDestroy() {
    RollingBallItem::OnDestroy();
    // After a hatch this is already null and the texture lives on with the halves; otherwise the
    // egg still owns it and releases it here.
    if (renderTexture) {
        renderTexture->Destroy();
        renderTexture.reset();
    }
}

void EggItem::SetupForPlayground() {
    RollingBallItem::SetupForPlayground();
    // The egg may be put down on top of an amoeba, so it is moved clear as soon as it enters the
    // playground.
    ExcludeFromAmoebas();
}

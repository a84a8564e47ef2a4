/*
 * Puts display copies of the playground's amoebas into vials on a separate stage, one camera per
 * amoeba, and lets clothes be tried on them there. An amoeba keeps its index in amoebaInfo,
 * cameras and cameraViews, while vialPositions at that index names the slot it currently occupies.
 * AddTemplateAmoeba must run before CreateAmoebas, which builds the vials and copies; from then on
 * Update slides the cameras towards their slots. Putting clothes on or taking them off edits
 * currentClothes and then calls GenerateFullSkinSprite to redraw the copy. AssignPlaygroundClothes
 * carries the result over to the playground amoebas and saves it.
 */
#include "activities/clothes/amoeba_group_presenter.h"

#include <algorithm>
#include <cmath>

#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/camera_draw_root.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/amoeba/life/screens/screen_art.h"
#include "world/amoeba/life/screens/world_mesh_overlay.h"
#include "world/playground/amoeba_playground.h"

namespace {

ClothesInstanceList AsConst(const AmoebaClothes::InstanceList& list) {
    return ClothesInstanceList(list.begin(), list.end());
}

bool SameGroup(const AmoebaClothes::ClothesInstance& instance, const std::string& groupId) {
    return instance.groupId == groupId;
}

}  // namespace

// ---- One amoeba's list

int AmoebaGroupPresenter::AmoebaInfo::NumWornLastClothesInGroup(const std::string& groupId,
                                                                bool includeUnboughtClothes) const {
    // Instances with the empty GUID stay in the list but are set aside, so they do not count. With
    // bought A worn, bought B set aside and try-on C worn in one group, the result is 2 with
    // unbought clothes included and 1 without.
    int n = 0;
    for (const auto& instance : currentClothes)
        if (instance && instance->amoebaGUID == guid && SameGroup(*instance, groupId) &&
            (includeUnboughtClothes || IsBought(*instance)))
            ++n;
    return n;
}

// Makes the list order the sub-order, so within a group a later entry is drawn over an earlier
// one. Set-aside instances are numbered too and keep their place for when they are put back on; an
// instance owned by another amoeba keeps its number.
void AmoebaGroupPresenter::AmoebaInfo::RecalculateClothesOrder() {
    int counter = 0;
    for (const auto& instance : currentClothes)
        if (instance && (instance->amoebaGUID == guid || instance->amoebaGUID.IsEmpty()))
            instance->groupSubOrder = counter++;
}

int AmoebaGroupPresenter::AmoebaInfo::GetVariantSubOrder(const ClothesInfo::ClothesVariant* variant) const {
    for (const auto& instance : currentClothes)
        if (instance && instance->temporaryVariant() == variant) return instance->groupSubOrder;
    // 0 is also the sub-order of the first instance, so a caller cannot tell "not tried on" from
    // "first" by this value.
    return 0;
}

// Takes a try-on off and fills the room it leaves with set-aside clothes of its group. With a
// limit of 1 and the list A (set aside), B (try-on), removing B leaves n at 0, so A gets the
// amoeba's GUID again. The caller must redraw, as only the list and the owners change here.
bool AmoebaGroupPresenter::AmoebaInfo::RemoveTemporaryVariantWithReplacement(
    ClothesInfo::ClothesVariant* variant) {
    auto found = std::find_if(currentClothes.begin(), currentClothes.end(),
                              [variant](const auto& c) { return c && c->temporaryVariant() == variant; });
    if (found == currentClothes.end()) return false;
    // Copied before the erase, which may destroy the instance and its string with it.
    const std::string groupId = (*found)->groupId;
    currentClothes.erase(found);
    // A negative limit means no limit; n < max is then false from the start and nothing is put
    // back on.
    const int max = GroupLimit(groupId);
    int n = NumWornLastClothesInGroup(groupId, true);
    // The most recently set-aside instances come back first.
    for (auto it = currentClothes.rbegin(); it != currentClothes.rend() && n < max; ++it) {
        auto& instance = *it;
        if (!instance || !instance->amoebaGUID.IsEmpty() || !SameGroup(*instance, groupId)) continue;
        instance->amoebaGUID = guid;
        ++n;
    }
    return true;
}

// Lets the copy move and restarts the countdown after which Update holds it still again. Anything
// that changes how the copy looks or where it sits has to call this first, or the change could
// meet a copy that is being held still.
void AmoebaGroupPresenter::AmoebaInfo::Wake() {
    if (AmoebaMaker* copy = displayAmoeba.get()) copy->HoldStill(false);
    stillIn = secondsBeforeStill;
}

void AmoebaGroupPresenter::AmoebaInfo::CenterCopyInVial() {
    AmoebaVial* shown = vial.get();
    if (!shown) return;
    Wake();
    shown->SetContainedAmoeba(displayAmoeba.get(), true, false);
}

// Renumbers before drawing, because the skins are composed by group order and then sub-order, and
// stale sub-orders would stack them wrongly. Every call makes a new texture that this object owns,
// so the previous one is destroyed first. Without a copy the sprite is still made and kept, but
// nothing shows it.
void AmoebaGroupPresenter::AmoebaInfo::GenerateFullSkinSprite() {
    Wake();
    RecalculateClothesOrder();
    if (fullSkinSprite && fullSkinSprite->texture()) fullSkinSprite->texture()->Destroy();
    fullSkinSprite = AmoebaClothes::GenerateFullBodySkinSprite(currentClothes, guid);
    AmoebaMaker* copy = displayAmoeba.get();
    if (!copy) return;
    if (AmoebaMeshWrapper* wrapper = copy->meshWrapper()) wrapper->SetSkinSprite(fullSkinSprite);
    // The skin sprite covers the body skins only; the accessories are separate objects on the
    // copy, so they need the list itself.
    copy->UpdateClothesAccessoryItems(AsConst(currentClothes));
}

// ---- Life cycle

void AmoebaGroupPresenter::Awake() {
    AmoebaObject::Awake();
    // This stays the fixed list of slots from here on, while SelectAmoeba reassigns the entries of
    // vialPositions. Comparing the two tells which amoeba stands in which slot.
    initialVialPositions = vialPositions;
    for (size_t i = 0; i < cameras.size() && i < cameraViews.size(); ++i)
        ScreenArt::ConnectCameraView(cameras[i].get(), cameraViews[i].get());
}

engine::Transform& AmoebaGroupPresenter::StageTransform() {
    engine::Transform* stage = stageRoot.get();
    return stage ? *stage : transform();
}

// Cancels the parent's scale so that the stage has world scale 1 and sits at the world origin:
// under a parent scaled 0.01 the local scale becomes 100. Camera distances and vial radii are
// given in world units and would shrink with the parent otherwise.
void AmoebaGroupPresenter::KeepStageUnscaled() {
    engine::Transform* stage = stageRoot.get();
    engine::Transform* parent = stage ? stage->parent() : nullptr;
    if (!parent) return;
    const engine::Vector3 scale = parent->lossyScale();
    // A parent scaled to zero on an axis has no inverse; the stage keeps its last scale until the
    // parent has a size again.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return;
    const engine::Vector3 wanted(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z);
    // Both values are written only when they differ, since Update comes through here every frame.
    if (stage->localScale() != wanted) stage->setLocalScale(wanted);
    if (stage->position() != engine::Vector3(0.0f)) stage->setPosition(engine::Vector3(0.0f));
}

void AmoebaGroupPresenter::OnEnable() {
    // Places the cameras at once, without the slide, because the slots may have moved while Update
    // was not running.
    if (createdAmoebas) PositionCamerasAndAmoebas(false);
}

void AmoebaGroupPresenter::Start() {
    // The mask may be taken over once only: a second pass would save the already limited mask as
    // the previous one, and OnDestroy would then restore the wrong value.
    if (touchLimited_) return;
    touchLimited_ = true;
    if (AmoebaTouch* touch = amoebaTouch()) {
        const int inert = engine::Layers::NameToLayer(GlobalLayers::Inert);
        // Without that layer there is no bit to shift to. limitedTouch_ then stays empty, so
        // OnDestroy leaves the mask alone.
        if (inert < 0) return;
        limitedTouch_ = engine::Ref<AmoebaTouch>(touch);
        previousTouchLayerMask_ = touch->touchLayerMask;
        // Leaves touches the Inert layer alone, the one CreateAmoebas puts the vials on, so world
        // objects on other layers do not answer while the stage exists.
        touch->touchLayerMask = 1u << unsigned(inert);
    }
}

void AmoebaGroupPresenter::Update() {
    if (!createdAmoebas) return;
    KeepStageUnscaled();
    const engine::ui::RectTransform* own = &engine::ui::RectTransform::Of(gameObject());
    // A new size of the presenter's rectangle moves the slots, so the copies are centred in their
    // vials again, which also wakes them.
    if (own->rect().size() != lastRectSize_) {
        lastRectSize_ = own->rect().size();
        for (const auto& info : amoebaInfo) info->CenterCopyInVial();
    }
    PositionCamerasAndAmoebas(true);
    const float dt = engine::Time::deltaTime();
    for (const auto& info : amoebaInfo) {
        // Below zero means the countdown has run out and the copy is already held still. The test
        // after the subtraction therefore succeeds once per Wake, in the frame that crosses zero.
        if (info->stillIn < 0.0f) continue;
        info->stillIn -= dt;
        if (info->stillIn < 0.0f)
            if (AmoebaMaker* copy = info->displayAmoeba.get()) copy->HoldStill(true);
    }
}

// Frees the skin textures first, then gives the touch mask back if Start had taken it over.
void AmoebaGroupPresenter::OnDestroy() {
    Cleanup();
    // The dispatcher takes every layer again once the stage is gone.
    if (AmoebaTouch* touch = limitedTouch_.get()) touch->touchLayerMask = previousTouchLayerMask_;
}

ScreenBase* AmoebaGroupPresenter::OwningScreen() {
    return gameObject().GetComponentInParent<ScreenBase>(true);
}

// Gives -1 without a clothes manager, and callers read any negative value as no limit.
int AmoebaGroupPresenter::GroupLimit(const std::string& groupId) {
    ClothesManager* manager = ClothesManager::Manager();
    return manager ? manager->MaxItemsInGroup(groupId) : -1;
}

// ---- Filling

bool AmoebaGroupPresenter::PopulateFromPlayground(AmoebaMaker* initialCentralAmoeba) {
    // The stage is filled once; a second call would add the same amoebas again behind the first
    // ones.
    if (createdAmoebas) {
        engine::Log::Error("Amoebas already populated");
        return false;
    }
    ScreenManager* screens = ScreenManager::Manager();
    AmoebaPlayground* playground =
        screens ? screens->GetActiveScreen<AmoebaPlayground>(ScreenManager::ScreenGroup::Normal) : nullptr;
    if (playground)
        for (AmoebaMaker* amoeba : playground->LiveAmoebas()) AddTemplateAmoeba(amoeba);
    // Runs without a playground too: the stage then holds just the amoebas added by hand
    // beforehand, possibly none.
    CreateAmoebas(initialCentralAmoeba);
    // Sent last, when the vials, copies and selection are in place, so a listener can query the
    // presenter. The amoeba passed may be null on an empty stage.
    onSelectedAmoebaChanged.Invoke(this, SelectedAmoeba());
    return true;
}

// Registers an amoeba for the stage; its position in amoebaInfo decides its camera for good and
// its first slot. The vial and the copy are made in CreateAmoebas, so an amoeba added after that
// gets neither.
void AmoebaGroupPresenter::AddTemplateAmoeba(AmoebaMaker* amoeba) {
    if (!amoeba) return;
    const size_t n = amoebaInfo.size();
    // Amoebas beyond the stage's cameras or slots have no place on it.
    if (n >= cameras.size() || n >= initialVialPositions.size()) {
        engine::Log::Error("No camera or slot for amoeba " + amoeba->guid.ToString() +
                           " in the group presenter");
        return;
    }
    auto info = std::make_shared<AmoebaInfo>();
    info->templateAmoeba = engine::Ref<AmoebaMaker>(amoeba);
    info->guid = amoeba->guid;
    info->camera = cameras[n];
    // The list holds the same instances the clothes manager owns, so a change of owner or
    // sub-order made on this stage is at once a change of the manager's data.
    if (ClothesManager* manager = ClothesManager::Manager())
        info->currentClothes = manager->amoebaClothes.ClothesWornByAmoeba(amoeba->guid, true, true);
    amoebaInfo.push_back(std::move(info));
}

// First hides every camera, label and view, then builds vial and copy for the amoebas there are
// and switches their parts on again. A missing vial or copy skips the rest of that amoeba and
// leaves its reference empty, which is why the other methods test vial and displayAmoeba before
// use.
void AmoebaGroupPresenter::CreateAmoebas(AmoebaMaker* initialCentralAmoeba) {
    if (createdAmoebas) return;
    KeepStageUnscaled();
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (engine::Camera* camera = cameras[i].get()) {
            // Spreads the cameras along a diagonal, away from the world's origin: with a spacing
            // of 100 they stand at (100, 100), (200, 200) and so on. The gap keeps one vial out of
            // the next camera's view.
            const float at = float(i + 1) * cameraSpacing;
            camera->transform().setPosition({at, at, cameraZ});
            camera->gameObject().SetActive(false);
        }
        if (i < vialLabels.size())
            if (engine::ui::Text* label = vialLabels[i].get()) label->gameObject().SetActive(false);
        // A camera without an amoeba draws nothing, so its view shows nothing either.
        if (i < cameraViews.size())
            if (engine::ui::RawImage* view = cameraViews[i].get()) view->gameObject().SetActive(false);
    }
    const size_t count = std::min(amoebaInfo.size(), initialVialPositions.size());
    for (size_t i = 0; i < count; ++i) {
        AmoebaInfo& info = *amoebaInfo[i];
        if (i < vialLabels.size())
            if (engine::ui::Text* label = vialLabels[i].get()) label->gameObject().SetActive(true);
        engine::Camera* camera = info.camera.get();
        if (camera) camera->gameObject().SetActive(true);
        if (i < cameraViews.size())
            if (engine::ui::RawImage* view = cameraViews[i].get()) view->gameObject().SetActive(true);
        engine::GameObject* vialObject = engine::Templates::Instantiate(vialPrefab, &StageTransform());
        AmoebaVial* vial = vialObject ? vialObject->GetComponent<AmoebaVial>() : nullptr;
        if (!vial) continue;
        if (camera) {
            const engine::Vector3 p = camera->transform().position();
            vialObject->transform().setPosition({p.x, p.y, p.z + vialDepthInFrontOfCamera});
        }
        vial->setShowGender(false);
        vialObject->SetActive(true);
        vial->SetRadius(vialWorldRadius);
        // Has to match the layer that Start leaves to touches, or taps would not reach the vials.
        vial->SetVialLayer(engine::Layers::NameToLayer(GlobalLayers::Inert));
        // Amoeba i starts in slot i, so the one in the centre slot counts as selected and must not
        // be clickable.
        vial->setAllowVialSelection(int(i) != CenterVialIndex());
        vial->onClick.AddListener(*this, &AmoebaGroupPresenter::HandleVialClick);
        if (camera) {
            vial->setCam(camera);
            // The other vials lie far outside this camera's view: it draws its own vial only. The
            // whole stage lies far outside the other cameras' views, which leave the vial undrawn.
            engine::LimitCameraDrawing(*camera, &vialObject->transform(), true);
        }
        info.vial = engine::Ref<AmoebaVial>(vial);
        // The vial's coin spins over its picture, drawn with the interface: the picture itself
        // stays the same while the copy in it holds still.
        if (RotatingCoin* coin = vial->rotatingCoin.get(); coin && camera && i < cameraViews.size())
            if (auto* filter = coin->GetComponent<engine::MeshFilter>(); filter && cameraViews[i])
                WorldMeshOverlay::Show(*filter, *camera, *cameraViews[i]);

        engine::GameObject* copyObject = engine::Templates::Instantiate(amoebaPrefab, &StageTransform());
        AmoebaMaker* copy = copyObject ? copyObject->GetComponent<AmoebaMaker>() : nullptr;
        if (!copy) continue;
        // The display mark and the GUID to load from are set before the copy is activated and
        // before AmoebaGenesis, so the copy is never active without them.
        copy->SetAsDisplayAmoeba();
        copy->loadFromGUID = info.guid;
        copyObject->SetActive(true);
        copy->straightenAppendages = true;
        AmoebaMaker* original = info.templateAmoeba.get();
        AmoebaMeshWrapper* wrapper = copy->meshWrapper();
        // The skin settings come from the playground amoeba before AmoebaGenesis; the skin is
        // redrawn and wrapped after it, once the body has been built.
        if (wrapper && original) wrapper->CopyAllSkinSettings(*original);
        copy->AmoebaGenesis();
        if (wrapper) {
            wrapper->RedrawSkin();
            wrapper->CreateWrapping();
        }
        vial->SetContainedAmoeba(copy, true, false);
        info.displayAmoeba = engine::Ref<AmoebaMaker>(copy);
        if (engine::ui::Button* cancel = vial->cancelButton.get()) {
            // The listener holds references instead of raw pointers and looks the presenter up at
            // each press, so a press that comes after the presenter is gone does nothing.
            const engine::Ref<AmoebaGroupPresenter> self(this);
            const engine::Ref<AmoebaMaker> shown(copy);
            cancel->onClick.AddListener([self, shown] {
                if (AmoebaGroupPresenter* presenter = self.get())
                    presenter->onVialCancelPressed.Invoke(presenter, shown.get());
            });
        }
        // Needs displayAmoeba to be set already, since it puts the new sprite on that copy.
        info.GenerateFullSkinSprite();
    }
    createdAmoebas = true;
    // The amoeba passed in is a playground one, so it is matched by GUID and then exchanged for
    // its copy, the pointer SelectAmoeba works with. Without a match the first layout stays.
    if (AmoebaInfo* central = GetAmoebaInfo(initialCentralAmoeba))
        SelectAmoeba(central->displayAmoeba.get(), false);
    UpdateVialLabels();
    // Not animated: the first picture already shows the vials in their slots instead of cameras
    // travelling there.
    PositionCamerasAndAmoebas(false);
}

// ---- Cameras onto slots

void AmoebaGroupPresenter::PositionCamerasAndAmoebas(bool animated) {
    engine::Camera* main = CameraManager::main();
    if (!main) main = engine::Camera::main();
    if (!main) return;
    const engine::Vector3 mB = main->ViewportToWorldPoint({0, 0, 0});
    const engine::Vector3 mT = main->ViewportToWorldPoint({1, 1, 0});
    // A main camera without extent would make the mapping below divide by zero.
    if (mT.x == mB.x || mT.y == mB.y) return;
    // The share of the remaining way covered in this frame: a speed of 5 at 0.02 s gives 0.1. The
    // cap at 1 keeps a long frame from overshooting the slot.
    const float factor = std::min(1.0f, cameraLerpSpeed * engine::Time::deltaTime());
    for (size_t i = 0; i < amoebaInfo.size() && i < vialPositions.size(); ++i) {
        AmoebaInfo& info = *amoebaInfo[i];
        engine::ui::RectTransform* slot = vialPositions[i].get();
        engine::Camera* camera = info.camera.get();
        AmoebaVial* vial = info.vial.get();
        if (!slot || !camera || !vial) continue;
        // Must come before size and position are read: the sums below hold for the full view, and
        // the slide would otherwise start from the cropped values.
        UncropCamera(info);
        worldCorners = slot->GetWorldCorners();
        // A screen-space canvas lays its rectangles out in pixels: its corners in the main
        // camera's world are those pixels seen by it.
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(slot->gameObject());
        if (canvas && canvas->screenSpace())
            for (auto& corner : worldCorners) corner = main->ScreenToWorldPoint({corner.x, corner.y, 0.0f});
        const engine::Vector3 c0 = worldCorners[0], c2 = worldCorners[2];
        const float s = std::min(c2.x - c0.x, c2.y - c0.y);
        // A slot without size leaves its camera where it is.
        if (s <= 0.0f) continue;
        // Chosen so that the vial takes the same share of this camera's height as the slot takes
        // of the main camera's. With radius 1, main size 5 and a slot 2 wide the result is 5; a
        // slot 1 wide gives 10, which shows the vial half as large.
        const float T = vial->WorldRadius() * main->orthographicSize / (0.5f * s);
        const float S0 = camera->orthographicSize;
        // The final size is set for a moment so that the corners below, and with them the target,
        // belong to the end of the slide and not to the current frame.
        camera->orthographicSize = T;
        const engine::Vector3 cB = camera->ViewportToWorldPoint({0, 0, 0});
        const engine::Vector3 cT = camera->ViewportToWorldPoint({1, 1, 0});
        // Carries a point of the main camera's world to the point at the same place of the picture
        // in this camera's world.
        auto map = [&](const engine::Vector3& p) {
            return engine::Vector3(cB.x + (p.x - mB.x) / (mT.x - mB.x) * (cT.x - cB.x),
                                   cB.y + (p.y - mB.y) / (mT.y - mB.y) * (cT.y - cB.y), cB.z);
        };
        // The centre of the slot in this camera's world. The camera moves by the vial's position
        // minus this point: with the slot at x 103 and the vial at x 100 it goes 3 to the left,
        // and the slot's centre then falls on the vial.
        const engine::Vector3 q = (map(c0) + map(c2)) * 0.5f;
        const engine::Vector3 position = camera->transform().position();
        const engine::Vector3 v = vial->transform().position();
        const engine::Vector3 target(position.x - (q.x - v.x), position.y - (q.y - v.y), position.z);
        if (animated) {
            camera->orthographicSize = S0 + (T - S0) * factor;
            camera->transform().setPosition(position + (target - position) * factor);
        } else {
            camera->orthographicSize = T;
            camera->transform().setPosition(target);
            info.CenterCopyInVial();
        }
        // Last, because the crop is computed from the size and position just set.
        CropCameraToVial(info, i < cameraViews.size() ? cameraViews[i].get() : nullptr);
    }
}

// Each camera's picture has the screen's size, but only the square around its vial holds
// anything: the camera draws just that square of its picture, from the same point of view, and
// the view shows just that square, at the same place. Taps map through the cropped camera onto
// the same points of the world.
void AmoebaGroupPresenter::CropCameraToVial(AmoebaInfo& info, engine::ui::RawImage* view) {
    engine::Camera* camera = info.camera.get();
    AmoebaVial* vial = info.vial.get();
    // Without a picture to draw into, or with a perspective camera, the full view stays in use.
    if (!camera || !vial || !view || !camera->targetTexture || !camera->orthographic) return;
    const float width = float(camera->targetWidth()), height = float(camera->targetHeight());
    const float size = camera->orthographicSize;
    if (width <= 0.0f || height <= 0.0f || size <= 0.0f) return;
    // An orthographic size is half the visible height: size 5 on 1000 rows makes 0.01 world units
    // per pixel.
    const float worldPerPixel = 2.0f * size / height;
    const engine::Vector3 centre = camera->WorldToScreenPoint(vial->transform().position());
    // The vial's radius in pixels, enlarged by the margin, plus 2 pixels for the rounding at the
    // edge. At 0.01 units per pixel a radius of 1 gives 100 pixels, so 102 with a margin of 1.
    const float half = vial->WorldRadius() / worldPerPixel * cropMargin + 2.0f;
    const float x0 = std::max(0.0f, std::floor(centre.x - half)),
                x1 = std::min(width, std::ceil(centre.x + half));
    const float y0 = std::max(0.0f, std::floor(centre.y - half)),
                y1 = std::min(height, std::ceil(centre.y + half));
    // The vial lies wholly outside the picture, as it can during a slide; there is nothing to cut
    // out, so the camera stays uncropped.
    if (x1 <= x0 || y1 <= y0) return;
    info.fullViewSize = size;
    // Saved relative to the camera's parent, so the restored position follows the parent if that
    // moves before the next uncropping.
    info.fullViewLocalPosition = camera->transform().localPosition();
    const engine::Quaternion turn = camera->transform().rotation();
    // From the picture's centre to the square's centre, turned into the camera's axes. In a
    // picture 1000 wide, a square from 600 to 800 has its centre at 700, 200 pixels to the right,
    // which is 2 world units at 0.01 per pixel.
    const engine::Vector3 shift =
        turn * engine::Vector3(((x0 + x1) * 0.5f - width * 0.5f) * worldPerPixel,
                               ((y0 + y1) * 0.5f - height * 0.5f) * worldPerPixel, 0.0f);
    const engine::Rect part(x0 / width, y0 / height, (x1 - x0) / width, (y1 - y0) / height);
    camera->rect = part;
    // Shrinks with the number of rows drawn, so the world units per pixel stay the same: 204 of
    // 1000 rows turn size 5 into 1.02.
    camera->orthographicSize = size * (y1 - y0) / height;
    camera->transform().setPosition(camera->transform().position() + shift);
    info.cropped = true;
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(view->gameObject());
    const engine::Vector2 min(part.x, part.y), max(part.xMax(), part.yMax());
    // The anchors place the view over the same part of its parent that the camera draws. They are
    // written only on a change, to leave the layout alone while nothing moves.
    if (rect.anchorMin() != min || rect.anchorMax() != max) {
        rect.setAnchorMin(min);
        rect.setAnchorMax(max);
        rect.setOffsetMin({0.0f, 0.0f});
        rect.setOffsetMax({0.0f, 0.0f});
    }
    view->uvRect = part;
}

void AmoebaGroupPresenter::UncropCamera(AmoebaInfo& info) {
    engine::Camera* camera = info.camera.get();
    // Without a crop in place the saved values are old or were never set, and restoring them would
    // throw the camera off.
    if (!camera || !info.cropped) return;
    camera->rect = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    camera->orthographicSize = info.fullViewSize;
    camera->transform().setLocalPosition(info.fullViewLocalPosition);
    info.cropped = false;
}

// ---- Selection and labels

int AmoebaGroupPresenter::SelectedAmoebaIndex() const {
    if (initialVialPositions.empty()) return -1;
    const engine::ui::RectTransform* centre = initialVialPositions[size_t(CenterVialIndex())].get();
    for (size_t i = 0; i < vialPositions.size(); ++i)
        if (vialPositions[i].get() == centre) return int(i);
    return -1;
}

AmoebaMaker* AmoebaGroupPresenter::SelectedAmoeba() const {
    const int index = SelectedAmoebaIndex();
    if (AmoebaMaker* selected = GetAmoebaAtIndex(index)) return selected;
    // A stage with fewer amoebas than the centre slot's place: the first amoeba counts.
    return GetAmoebaAtIndex(0);
}

// Compares with the display copies by pointer, so a playground amoeba gives -1 even when its copy
// is on the stage.
int AmoebaGroupPresenter::IndexOf(const AmoebaMaker* amoeba) const {
    if (!amoeba) return -1;
    for (size_t i = 0; i < amoebaInfo.size(); ++i)
        if (amoebaInfo[i]->displayAmoeba.get() == amoeba) return int(i);
    return -1;
}

// Gives the chosen amoeba the centre slot and deals the other slots to the rest in index order, so
// the layout depends on the choice alone and not on earlier ones. It sends no event;
// HandleVialClick does that. Without positionImmediately the cameras slide over in the following
// updates.
void AmoebaGroupPresenter::SelectAmoeba(AmoebaMaker* amoeba, bool positionImmediately) {
    const int k = IndexOf(amoeba);
    if (k < 0 || initialVialPositions.empty() || size_t(k) >= vialPositions.size()) return;
    const engine::Ref<engine::ui::RectTransform> centre = initialVialPositions[size_t(CenterVialIndex())];
    if (vialPositions[size_t(k)].get() == centre.get()) return;
    // The next slot to deal out, stepping over the centre. With three slots, the centre at 1 and
    // amoeba 2 chosen, amoeba 0 gets slot 0, amoeba 1 gets slot 2 and amoeba 2 gets slot 1.
    int j = 0;
    for (size_t i = 0; i < amoebaInfo.size() && i < vialPositions.size(); ++i) {
        AmoebaVial* vial = amoebaInfo[i]->vial.get();
        if (int(i) == k) {
            vialPositions[i] = centre;
            if (vial) vial->setAllowVialSelection(false);
            continue;
        }
        if (vial) vial->setAllowVialSelection(true);
        if (j == CenterVialIndex()) ++j;
        if (size_t(j) < initialVialPositions.size()) vialPositions[i] = initialVialPositions[size_t(j)];
        ++j;
    }
    UpdateVialLabels();
    if (positionImmediately) PositionCamerasAndAmoebas(false);
}

// A label belongs to a slot and not to an amoeba, so after each change of slots the amoeba now
// standing there is looked up for its name. A slot without one hides its label.
void AmoebaGroupPresenter::UpdateVialLabels() {
    for (size_t slot = 0; slot < vialLabels.size(); ++slot) {
        engine::ui::Text* label = vialLabels[slot].get();
        if (!label) continue;
        const engine::ui::RectTransform* rect =
            slot < initialVialPositions.size() ? initialVialPositions[slot].get() : nullptr;
        AmoebaMaker* shown = nullptr;
        for (size_t i = 0; i < amoebaInfo.size() && i < vialPositions.size(); ++i)
            if (rect && vialPositions[i].get() == rect) shown = amoebaInfo[i]->displayAmoeba.get();
        label->gameObject().SetActive(shown != nullptr);
        if (shown) label->setText(AmoebaMaker::GetNameOfAmoeba(shown->guid, false));
    }
}

void AmoebaGroupPresenter::HandleVialClick(AmoebaVial* vial) {
    if (!vial) return;
    // Clicks are ignored while another screen lies over the one this stage belongs to.
    if (ScreenBase* screen = OwningScreen(); screen && !screen->IsTopmostScreen()) return;
    AmoebaMaker* before = SelectedAmoeba();
    SelectAmoeba(vial->containedAmoeba(), false);
    // Compared with the selection before the click, so listeners hear of real changes only.
    if (SelectedAmoeba() != before) onSelectedAmoebaChanged.Invoke(this, vial->containedAmoeba());
}

// The selected vial stays unclickable even when clicks are enabled, the same rule SelectAmoeba
// applies.
void AmoebaGroupPresenter::EnableVialClicks(bool enable) {
    const int selected = SelectedAmoebaIndex();
    for (size_t i = 0; i < amoebaInfo.size(); ++i)
        if (AmoebaVial* vial = amoebaInfo[i]->vial.get())
            vial->setAllowVialSelection(int(i) != selected && enable);
}

AmoebaMaker* AmoebaGroupPresenter::GetAmoebaAtIndex(int amoebaIndex) const {
    AmoebaInfo* info = InfoOfIndex(amoebaIndex);
    return info ? info->displayAmoeba.get() : nullptr;
}

AmoebaGroupPresenter::AmoebaInfo* AmoebaGroupPresenter::InfoOfIndex(int index) const {
    // Accepts any index, including the -1 that SelectedAmoebaIndex can return.
    if (index < 0 || size_t(index) >= amoebaInfo.size()) return nullptr;
    return amoebaInfo[size_t(index)].get();
}

// Matches by GUID, so unlike IndexOf it also takes the playground amoeba a copy was made from.
AmoebaGroupPresenter::AmoebaInfo* AmoebaGroupPresenter::GetAmoebaInfo(const AmoebaMaker* amoeba) const {
    return amoeba ? GetAmoebaInfo(amoeba->guid) : nullptr;
}

AmoebaGroupPresenter::AmoebaInfo* AmoebaGroupPresenter::GetAmoebaInfo(const engine::Guid& amoebaGUID) const {
    for (const auto& info : amoebaInfo)
        if (info->guid == amoebaGUID) return info.get();
    return nullptr;
}

// ---- Try-ons

bool AmoebaGroupPresenter::CanModifyAmoeba(const AmoebaMaker* amoeba) const {
    const AmoebaInfo* info = GetAmoebaInfo(amoeba);
    // A running load blocks further changes to its amoeba. An amoeba that is not on this stage
    // counts as free.
    return !info || !info->loadingVariant;
}

// Opens a load for the amoeba, at most one at a time, and covers its vial. Nothing is put on yet:
// FinishedLoadingVariant does that once the variant has its sprite.
bool AmoebaGroupPresenter::StartedLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant) {
    AmoebaInfo* info = GetAmoebaInfo(amoeba);
    if (!info || info->loadingVariant) return false;
    info->loadingVariant = variant;
    ShowVialBlocker(true, amoeba);
    return true;
}

bool AmoebaGroupPresenter::CanceledLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant) {
    AmoebaInfo* info = GetAmoebaInfo(amoeba);
    if (!info || info->loadingVariant != variant) return false;
    info->loadingVariant = nullptr;
    ShowVialBlocker(false, amoeba);
    return true;
}

bool AmoebaGroupPresenter::FinishedLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant) {
    AmoebaInfo* info = GetAmoebaInfo(amoeba);
    // Drops a load that is no longer wanted. If A was cancelled and B started since, the arrival
    // of A finds B here and changes nothing.
    if (!info || !variant || info->loadingVariant != variant) return false;
    // The load stays open behind the error message, so CanModifyAmoeba keeps answering false until
    // the load is cancelled.
    if (!variant->ClothesSprite) {
        ShowVialErrorMessage(amoeba);
        return false;
    }
    info->loadingVariant = nullptr;
    ShowVialBlocker(false, amoeba);
    // The result is that of putting the try-on on, so it is false for a variant that is already in
    // the list.
    return AddTemporaryVariantForAmoeba(amoeba, variant);
}

// Ends the load whichever variant it was for, while CanceledLoadingVariant insists on the matching
// one.
bool AmoebaGroupPresenter::UserRequestedCancel(AmoebaMaker* amoeba) {
    AmoebaInfo* info = GetAmoebaInfo(amoeba);
    if (!info) return false;
    ShowVialBlocker(false, amoeba);
    info->loadingVariant = nullptr;
    return true;
}

// Ends the loads and uncovers the vials; the clothes already in the lists stay as they are.
void AmoebaGroupPresenter::CancelAllLoadingVariantsAndClothes() {
    for (const auto& info : amoebaInfo) {
        info->loadingVariant = nullptr;
        ShowVialBlocker(false, info->displayAmoeba.get());
    }
}

bool AmoebaGroupPresenter::AddTemporaryVariantForAmoeba(AmoebaMaker* amoeba,
                                                        ClothesInfo::ClothesVariant* variant) {
    return AddTemporaryVariantForAmoeba(amoeba ? amoeba->guid : engine::Guid(), variant);
}

// Puts a new try-on on top of the amoeba's list and makes room for it within the group's limit.
// Returns true only when an instance was added, which is also when the copy is redrawn.
bool AmoebaGroupPresenter::AddTemporaryVariantForAmoeba(const engine::Guid& amoebaGUID,
                                                        ClothesInfo::ClothesVariant* variant) {
    AmoebaInfo* info = GetAmoebaInfo(amoebaGUID);
    if (!info) {
        engine::Log::Error("Amoeba with guid " + amoebaGUID.ToString() +
                           " does not exist in group presenter");
        return false;
    }
    if (!variant) return false;
    ClothesList& list = info->currentClothes;
    // A variant is tried on once at most. Asking for it again moves its instance to the end of the
    // list, which counts as latest worn at the next renumbering.
    auto same = std::find_if(list.begin(), list.end(),
                             [variant](const auto& c) { return c && c->temporaryVariant() == variant; });
    if (same != list.end()) {
        auto moved = *same;
        list.erase(same);
        list.push_back(std::move(moved));
        return false;
    }
    const std::string groupId = variant->clothes ? variant->clothes->groupId : std::string();
    // Worn try-ons of the group go before the limit is checked, so a new try-on replaces the last
    // one instead of pushing out bought clothes.
    if (allowOnlyOneTemporaryVariantPerGroup)
        std::erase_if(list, [&](const auto& c) {
            return c && !IsBought(*c) && c->amoebaGUID == info->guid && SameGroup(*c, groupId);
        });
    const int max = GroupLimit(groupId);
    int n = info->NumWornLastClothesInGroup(groupId, true);
    // Frees places from the oldest worn instance on. Bought ones lose their owner but stay in the
    // list, so RemoveTemporaryVariantWithReplacement can bring them back; try-ons are dropped.
    // With a limit of 2, bought A and try-on B worn, a new C sets A aside and leaves B and C on.
    if (max >= 0 && n >= max && n > 0) {
        while (true) {
            auto first = std::find_if(list.begin(), list.end(), [&](const auto& c) {
                return c && c->amoebaGUID == info->guid && SameGroup(*c, groupId);
            });
            if (first == list.end()) break;
            if (IsBought(**first)) {
                // Passing false keeps this change in memory; AssignPlaygroundClothes is where the
                // record gets saved.
                if (ClothesManager* manager = ClothesManager::Manager())
                    manager->amoebaClothes.ClearAmoebaOwner(**first, false);
                else
                    (*first)->amoebaGUID = engine::Guid();
            } else {
                list.erase(first);
            }
            --n;
            if (n < max || n == 0) break;
        }
    }
    // A group with a limit of 0 ends here, since no number of removals makes room in it.
    if (max >= 0 && n >= max) return false;
    list.push_back(std::make_shared<AmoebaClothes::ClothesInstance>(variant, info->guid));
    info->GenerateFullSkinSprite();
    return true;
}

bool AmoebaGroupPresenter::RemoveTemporaryVariantForAmoeba(const engine::Guid& amoebaGUID,
                                                           ClothesInfo::ClothesVariant* variant) {
    AmoebaInfo* info = GetAmoebaInfo(amoebaGUID);
    if (!info) {
        engine::Log::Error("No AmoebaInfo for amoeba " + amoebaGUID.ToString() +
                           " in RemoveTemporaryVariantForAmoeba");
        return false;
    }
    // False when the variant was not being tried on; the copy then needs no new sprite.
    if (!info->RemoveTemporaryVariantWithReplacement(variant)) return false;
    info->GenerateFullSkinSprite();
    return true;
}

std::optional<std::vector<ClothesInfo::ClothesVariant*>> AmoebaGroupPresenter::GetAllUnboughtVariants(
    int amoebaIndex) const {
    const AmoebaInfo* info = InfoOfIndex(amoebaIndex);
    // No value means there is no such amoeba, while an empty list means an amoeba without try-ons.
    // Try-ons that were set aside are listed as well, as the owner is not looked at.
    if (!info) return std::nullopt;
    std::vector<ClothesInfo::ClothesVariant*> variants;
    for (const auto& instance : info->currentClothes)
        if (instance && instance->temporaryVariant()) variants.push_back(instance->temporaryVariant());
    return variants;
}

int AmoebaGroupPresenter::GetVariantSubOrder(const ClothesInfo::ClothesVariant* variant,
                                             const engine::Guid& amoebaGuid) const {
    const AmoebaInfo* info = GetAmoebaInfo(amoebaGuid);
    return info ? info->GetVariantSubOrder(variant) : 0;
}

// ---- Bought clothes

bool AmoebaGroupPresenter::AddBoughtClothesForAmoeba(
    const engine::Guid& amoebaGUID, const std::shared_ptr<AmoebaClothes::ClothesInstance>& clothes,
    bool regenerateSprite) {
    AmoebaInfo* info = GetAmoebaInfo(amoebaGUID);
    if (!info) {
        engine::Log::Error("No AmoebaInfo for amoeba " + amoebaGUID.ToString() + " in SetClothesForAmoeba");
        return false;
    }
    // Without clothes the call serves only to redraw the amoeba when asked to.
    if (!clothes) {
        if (regenerateSprite) info->GenerateFullSkinSprite();
        return true;
    }
    ClothesList& list = info->currentClothes;
    auto own = std::find(list.begin(), list.end(), clothes);
    // Already worn here: the instance just moves to the end and becomes the last in sub-order,
    // without touching the group's limit.
    if (clothes->amoebaGUID == info->guid && own != list.end()) {
        engine::Log::Info("Amoeba already wearing clothes " + clothes->variantName);
        list.erase(own);
        list.push_back(clothes);
        info->RecalculateClothesOrder();
        return true;
    }
    // An instance may be in one list only, so it is taken out of the one that holds it. That can
    // be this amoeba's own list, where it was set aside; it is then appended again below.
    for (const auto& other : amoebaInfo) {
        auto held = std::find(other->currentClothes.begin(), other->currentClothes.end(), clothes);
        if (held == other->currentClothes.end()) continue;
        other->currentClothes.erase(held);
        other->GenerateFullSkinSprite();
        break;
    }
    ClothesManager* manager = ClothesManager::Manager();
    auto clearOwner = [&](AmoebaClothes::ClothesInstance& instance) {
        if (manager)
            manager->amoebaClothes.ClearAmoebaOwner(instance, false);
        else
            instance.amoebaGUID = engine::Guid();
    };
    const std::string groupId = clothes->groupId;
    const int max = GroupLimit(groupId);
    bool full = false;
    // Frees places from the oldest worn instance on, as for try-ons, but here bought ones leave
    // the list too and will not come back by themselves. With a limit of 1 and A worn, adding B
    // clears A's owner and erases it, n drops to 0 and B fits.
    if (max >= 0) {
        int n = info->NumWornLastClothesInGroup(groupId, true);
        if (n > 0 && n >= max) {
            while (true) {
                auto first = std::find_if(list.begin(), list.end(), [&](const auto& c) {
                    return c && c->amoebaGUID == info->guid && SameGroup(*c, groupId);
                });
                if (first == list.end()) break;
                clearOwner(**first);
                list.erase(first);
                --n;
                if (n < max || n == 0) break;
            }
        }
        full = n >= max;
    }
    if (!full) {
        engine::Log::Error("Setting clothes owner");
        clothes->amoebaGUID = info->guid;
        list.push_back(clothes);
        info->GenerateFullSkinSprite();
        info->RecalculateClothesOrder();
    }
    if (regenerateSprite) info->GenerateFullSkinSprite();
    return true;
}

bool AmoebaGroupPresenter::RemoveBoughtClothesForAmoeba(
    const engine::Guid& amoebaGUID, const std::shared_ptr<AmoebaClothes::ClothesInstance>& clothes) {
    // The owner is cleared before the amoeba is looked up, so the clothes come off even when their
    // amoeba is not on this stage.
    if (clothes) {
        if (ClothesManager* manager = ClothesManager::Manager())
            manager->amoebaClothes.ClearAmoebaOwner(*clothes, false);
        else
            clothes->amoebaGUID = engine::Guid();
    }
    AmoebaInfo* info = GetAmoebaInfo(amoebaGUID);
    if (!info) {
        engine::Log::Error("No AmoebaInfo for amoeba " + amoebaGUID.ToString() +
                           " in RemoveBoughtClothesForAmoeba");
        return false;
    }
    auto held = std::find(info->currentClothes.begin(), info->currentClothes.end(), clothes);
    if (held == info->currentClothes.end()) return false;
    info->currentClothes.erase(held);
    info->GenerateFullSkinSprite();
    return true;
}

void AmoebaGroupPresenter::RecalculateAllClothesOrders() {
    for (const auto& info : amoebaInfo) info->RecalculateClothesOrder();
}

// Throws away the try-ons and the set-aside instances: each list is built anew from what the
// clothes manager says the amoeba wears now.
void AmoebaGroupPresenter::RepopulateLastClothes() {
    ClothesManager* manager = ClothesManager::Manager();
    for (const auto& info : amoebaInfo) {
        info->currentClothes =
            manager ? manager->amoebaClothes.ClothesWornByAmoeba(info->guid, true, true) : ClothesList{};
        info->GenerateFullSkinSprite();
    }
}

// Takes the stage's result over to the playground. Try-ons cannot go there, so a bought instance
// that was set aside for one takes its place again; then each playground amoeba reloads its
// clothes and the record is saved.
void AmoebaGroupPresenter::AssignPlaygroundClothes() {
    if (!createdAmoebas) {
        engine::Log::Error("Amoebas not populated in AssignPlaygroundClothes");
        return;
    }
    // The sub-orders must follow the lists before the playground amoebas reload and before the
    // record is saved, as both rely on them.
    RecalculateAllClothesOrders();
    ScreenManager* screens = ScreenManager::Manager();
    AmoebaPlayground* playground =
        screens ? screens->GetActiveScreen<AmoebaPlayground>(ScreenManager::ScreenGroup::Normal) : nullptr;
    if (playground)
        for (AmoebaMaker* amoeba : playground->LiveAmoebas()) {
            AmoebaInfo* info = GetAmoebaInfo(amoeba->guid);
            if (!info) {
                engine::Log::Error("Playground amoeba does not exist for assigning clothes: " +
                                   amoeba->guid.ToString());
                continue;
            }
            ClothesList& list = info->currentClothes;
            // From the end, so the instance added last gets a free place first.
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                auto& c = *it;
                if (!c || !IsBought(*c) || !c->amoebaGUID.IsEmpty()) continue;
                const int f = info->NumWornLastClothesInGroup(c->groupId, false);
                const int t = info->NumWornLastClothesInGroup(c->groupId, true);
                // f counts the bought clothes worn in the group and t all that are worn, so f < t
                // means a try-on still holds a place. With a limit of 2, A set aside, bought B and
                // try-on C worn, f is 1 and t is 2: A goes on, C comes off, and both counts are
                // then 2.
                if (!((c->groupMax < 0 || f < c->groupMax) && f < t)) continue;
                c->amoebaGUID = info->guid;
                // The last try-on of the group steps aside for the bought instance.
                for (auto last = list.rbegin(); last != list.rend(); ++last)
                    if (*last && !IsBought(**last) && (*last)->amoebaGUID == info->guid &&
                        SameGroup(**last, c->groupId)) {
                        (*last)->amoebaGUID = engine::Guid();
                        break;
                    }
            }
            // After the owners are settled, since the amoeba picks its clothes by them.
            amoeba->LoadWornClothesFromInventory();
        }
    if (ClothesManager* manager = ClothesManager::Manager()) manager->amoebaClothes.SaveToDisk();
}

void AmoebaGroupPresenter::DeleteAllClothes() {
    // Frees the composed skins first; the copies have no valid skin texture until the last loop
    // makes new ones.
    Cleanup();
    for (const auto& info : amoebaInfo) {
        // Leaves just the try-ons for clearing their textures here; the bought instances belong to
        // the clothes manager, which deletes them below.
        std::erase_if(info->currentClothes, [](const auto& c) { return !c || IsBought(*c); });
        for (const auto& c : info->currentClothes) c->ClearTexture();
        info->currentClothes.clear();
    }
    if (ClothesManager* manager = ClothesManager::Manager()) manager->amoebaClothes.DeleteAllClothes();
    // With empty lists this gives each copy a fully transparent skin in place of the destroyed
    // one.
    for (const auto& info : amoebaInfo) info->GenerateFullSkinSprite();
}

// Can run repeatedly, as each sprite is dropped together with its texture. The copies may still
// refer to the old sprites, so the stage must be redrawn afterwards unless it is going away.
void AmoebaGroupPresenter::Cleanup() {
    for (const auto& info : amoebaInfo) {
        if (info->fullSkinSprite && info->fullSkinSprite->texture())
            info->fullSkinSprite->texture()->Destroy();
        info->fullSkinSprite.reset();
    }
}

// ---- Vial decorations

void AmoebaGroupPresenter::ShowVialBlocker(bool show, AmoebaMaker* amoeba) {
    if (AmoebaInfo* info = GetAmoebaInfo(amoeba))
        if (AmoebaVial* vial = info->vial.get()) vial->ShowBlockingOverlay(show, true, true);
}

// Asks for the connection first, because being offline also explains a missing login. Without an
// account manager the answer is the same as for a player who is not logged in.
std::string AmoebaGroupPresenter::LoadErrorSubMessage() {
    if (!engine::Services::Get().device().isInternetReachable()) return "No Internet";
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated() ? "Try Again Later" : "Not Yet Authenticated";
}

void AmoebaGroupPresenter::ShowVialErrorMessage(AmoebaMaker* amoeba) {
    if (AmoebaInfo* info = GetAmoebaInfo(amoeba))
        if (AmoebaVial* vial = info->vial.get())
            vial->ShowErrorMessageAndBlockingOverlay("Error Loading", LoadErrorSubMessage());
}

void AmoebaGroupPresenter::ShowVialCoin(bool show, AmoebaMaker* amoeba) {
    if (AmoebaInfo* info = GetAmoebaInfo(amoeba))
        if (AmoebaVial* vial = info->vial.get()) vial->ScaleCoin(show);
}

// Sets the coin of every amoeba on the stage, so those not listed lose theirs and an empty list
// hides them all. Entries are matched by GUID and null ones are ignored.
void AmoebaGroupPresenter::ShowVialCoins(const std::vector<AmoebaMaker*>& amoebas) {
    for (const auto& info : amoebaInfo) {
        const bool listed = std::any_of(amoebas.begin(), amoebas.end(),
                                        [&](const AmoebaMaker* a) { return a && a->guid == info->guid; });
        ShowVialCoin(listed, info->displayAmoeba.get());
    }
}

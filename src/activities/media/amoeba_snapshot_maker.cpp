#include "activities/media/amoeba_snapshot_maker.h"

#include <algorithm>
#include <cmath>

#include "activities/media/amoeba_snapshots.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/render/render_texture.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

void AmoebaSnapshotMaker::Start() {
    captureFramesRemain = 1;
    AmoebaMaker* live = amoeba.get();
    if (!live && amoebaGUID.IsEmpty()) {
        engine::Log::Error("Amoeba not specified for snapshot");
        captureFramesRemain = -1;
        return;
    }
    if (live) {
        live->SaveAmoeba(true, UploadPriority::Medium);
        if (live->stateDynamics) live->stateDynamics->UpdateRealWorldMetrics(*live, false);
    }
    CreateDisplayAmoeba();
}

void AmoebaSnapshotMaker::CreateDisplayAmoeba() {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    engine::GameObject* object = engine::Templates::Instantiate(displayAmoebaPrefab, &camera->transform());
    AmoebaMaker* copy = object ? object->GetComponent<AmoebaMaker>() : nullptr;
    if (!copy) return;
    AmoebaMaker* live = amoeba.get();
    copy->SetAsDisplayAmoeba();
    copy->loadFromGUID = live ? live->guid : amoebaGUID;
    copy->initialRotationAngle = 45;
    copy->doNotBlink = true;
    object->SetActive(true);
    if (live)
        if (AmoebaMeshWrapper* mesh = copy->meshWrapper()) mesh->CopyAllSkinSettings(*live);
    // In front of the camera, which looks along +z.
    object->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
    engine::Vector3 at = camera->transform().position();
    if (engine::ui::RectTransform* place = amoebaPositionRectTransform.get()) {
        const auto corners = place->GetWorldCorners();
        at = (corners[0] + corners[2]) * 0.5f;
    }
    at.z = object->transform().position().z;
    object->transform().setPosition(at);
    copy->straightenAppendages = true;
    copy->AmoebaGenesis();
    displayAmoeba = copy;
}

void AmoebaSnapshotMaker::Update() {
    if (!cameraResized && captureFramesRemain >= 0) {
        captureFramesRemain = 2;
        AmoebaMaker* copy = displayAmoeba.get();
        if (copy && copy->HasBounds()) {
            cameraResized = true;
            FitCamera(*copy);
        }
    }
    OffscreenImageMaker::Update();
}

// The amoeba and its clothes fill the view but for a margin of viewportAmoebaPadding on each side
// in the tighter direction.
void AmoebaSnapshotMaker::FitCamera(AmoebaMaker& copy) {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    const engine::Bounds bounds = copy.GetAmoebaAndClothesBounds();
    engine::Vector3 min = bounds.min(), max = bounds.max();
    const engine::Vector3 mid = (min + max) * 0.5f;
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 d = eye - mid;
    min += d;
    max += d;
    copy.CenterAmoebaAtWorldPosition(eye, false, false);
    engine::Vector3 low = camera->WorldToViewportPoint(min), high = camera->WorldToViewportPoint(max);
    const float fx = std::max(std::abs(low.x - 0.5f) * 2.0f, std::abs(high.x - 0.5f) * 2.0f);
    const float fy = std::max(std::abs(low.y - 0.5f) * 2.0f, std::abs(high.y - 0.5f) * 2.0f);
    const float room = 1.0f - 2.0f * viewportAmoebaPadding;
    if (fx <= 0.0f || fy <= 0.0f) return;
    const float scale = std::min(room / fx, room / fy);
    camera->orthographicSize /= scale;
}

void AmoebaSnapshotMaker::OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) {
        engine::Log::Error("AmoebaSnapshotMaker: nothing was drawn for the portrait");
        DestroyMaker();
        return;
    }
    engine::Ref<AmoebaSnapshotMaker> self(*this);
    auto written = [self](const std::string& path) {
        AmoebaSnapshotMaker* maker = self.get();
        if (!maker) return;
        maker->path_ = path;
        maker->onSaved.Invoke(maker);
        maker->DestroyMaker();
    };
    if (!saveToPath.empty()) {
        AmoebaFile::SaveImageInBackground(saveToPath, texture, destroyTextureWhenDoneIfOverridePath, written);
        return;
    }
    AmoebaSnapshots::AddSnapshot(SnapshotRecord(), texture, written);
}

// The live amoeba's own record; else the one saved for the GUID, or a new one for it.
AmoebaSnapshots::Record AmoebaSnapshotMaker::SnapshotRecord() const {
    if (AmoebaMaker* live = amoeba.get())
        if (auto* snapshots = dynamic_cast<AmoebaSnapshots*>(live->amoebaSnapshots.get()))
            if (snapshots->snapshotsData) return snapshots->snapshotsData;
    const engine::Guid guid = amoeba.get() ? amoeba.get()->guid : amoebaGUID;
    if (auto saved = AmoebaFile::LoadAmoebaSnapshotsData(guid)) {
        auto record = std::make_shared<SnapshotsData>(std::move(*saved));
        record->amoebaGUID = guid;
        return record;
    }
    auto record = std::make_shared<SnapshotsData>();
    record->amoebaGUID = guid;
    return record;
}

void AmoebaSnapshotMaker::RegisterTemplate() {
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // The maker and the copy it photographs live apart from the game: they draw from their own
        // random stream and put nothing into the physics world.
        engine::SetIsolated(root, true);
        auto& camera = root.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5.0f;
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        camera.backgroundColor = engine::Color(1, 1, 1, 0);
        camera.targetTexture = engine::RenderTexture::Create(portraitPixels, portraitPixels, 24);
        auto& maker = root.AddComponent<AmoebaSnapshotMaker>();
        maker.displayAmoebaPrefab = std::string(AmoebaTemplates::Root);
        // Made switched off: the caller places the maker and sets its amoeba before it wakes.
        root.SetActive(false);
    });
}

void AmoebaSnapshotMaker::MakeTargetsAhead() {
    constexpr int portraits = 2;
    engine::RenderTexture::MakeAhead(portraitPixels, portraitPixels, 24, portraits);
    // The skins of the amoebas shown and of their display copies, which are made in that order,
    // and the target the skins are composited in, of the same size.
    const int skin = int(AmoebaMeshWrapper::skinTextureSize);
    engine::RenderTexture::MakeAhead(skin, skin, 24, 2 * portraits + 1);
}

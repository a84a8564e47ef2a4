#pragma once
// An off-screen portrait of one amoeba: the maker builds a display copy of the amoeba (with its
// clothes and skin) in front of its own camera, fits the camera to it, captures one frame and,
// with a file path, writes the picture there; it then raises onSaved with itself and removes its
// own scene object.
//
// Without a path the portrait joins the amoeba's snapshots (AmoebaSnapshots::AddSnapshot), which
// write it as PNG and upload it; with one (the merchandise screens') only that file is written.

#include <memory>
#include <string>

#include "activities/media/amoeba_snapshots.h"
#include "activities/media/offscreen_image_maker.h"
#include "engine/core/guid.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"

class AmoebaMaker;

class AmoebaSnapshotMaker : public OffscreenImageMaker {
public:
    static constexpr const char* TemplateName = "AmoebaSnapshotMaker";
    static constexpr float viewportAmoebaPadding = 0.05f;

    // Template name of the display copy.
    std::string displayAmoebaPrefab;
    // Where the amoeba is drawn; the camera's position without one.
    engine::Ref<engine::ui::RectTransform> amoebaPositionRectTransform;
    engine::Ref<AmoebaMaker> amoeba;
    engine::Guid amoebaGUID;
    engine::ui::Event<AmoebaSnapshotMaker*> onSaved;
    std::string saveToPath;
    bool destroyTextureWhenDoneIfOverridePath = true;
    engine::Ref<AmoebaMaker> displayAmoeba;
    bool cameraResized = false;

    const std::string& Path() const { return path_; }

    void Start() override;
    void Update() override;

    // The maker's template: a camera drawing into a square render texture on a clear background.
    static void RegisterTemplate();
    // Names the targets of the two portraits an entry into a playground makes (each one's own,
    // the skins of the amoeba it shows and of its display copy, and the skins' composite) to be
    // made in frames with time to spare.
    static void MakeTargetsAhead();

    // The side of a portrait, in pixels.
    static constexpr int portraitPixels = 512;

protected:
    void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) override;

private:
    void CreateDisplayAmoeba();
    void FitCamera(AmoebaMaker& copy);
    AmoebaSnapshots::Record SnapshotRecord() const;
    std::string path_;
};

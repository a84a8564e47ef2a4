/*
 * Photographs a certificate for one amoeba with a camera of its own, away from the game's view.
 * RegisterTemplate builds the scene once as an inactive template: camera, card, canvas and labels.
 * Start then needs either a live amoeba or a guid, and fills the labels before it sets up the
 * display copy. The finished picture arrives in OnImageCaptured, which writes the file, adds the
 * gallery entry, raises the event and destroys the maker, in that order. AmoebaGuid ties these
 * steps together, since the texts, the copy and the saved file take their identity from it.
 */
#include "activities/media/birth_certificate_maker.h"

#include "activities/media/media_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/isolation.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace ui = engine::ui;

namespace {

// The certificate's picture in pixels; its card fills the camera's view.
constexpr int kCertificateWidth = 600, kCertificateHeight = 800;
// World units across the card's height (the camera's orthographic size is half of it).
constexpr float kCardWorldHeight = 40.0f;
// 40 / 800 gives 0.05 world units to the pixel, so the 600 pixel width spans 30 units.
constexpr float kUnitsPerPixel = kCardWorldHeight / float(kCertificateHeight);

const engine::Color kCard(1.0f, 0.97f, 0.88f, 1.0f);
const engine::Color kBorder(0.55f, 0.42f, 0.2f, 1.0f);
const engine::Color kInk(0.22f, 0.16f, 0.08f, 1.0f);

// The card drawn by the maker's camera behind the newborn: the game's picture of it stretched to
// the card, or a flat card of `color` without the game's pictures.
void AddCard(engine::GameObject& parent, std::string_view name, const engine::Color& color, float width,
             float height, float z) {
    // Made on the first call and shared by later cards. Four pixels at four pixels per unit make
    // it exactly one world unit square.
    static std::shared_ptr<engine::Sprite> white;
    if (!white) {
        auto texture = engine::Texture2D::Create(4, 4);
        texture->Fill(engine::Color32(255, 255, 255, 255));
        texture->Apply();
        white = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f,
                                       engine::SpriteMeshType::FullRect);
    }
    engine::GameObject& object = engine::GameObject::Create(std::string(name), &parent.transform());
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    std::shared_ptr<engine::Sprite> pictured = AssetFolder::LoadSprite("ui/birth_certificate_card").sprite;
    renderer.sprite = pictured ? pictured : white;
    // The picture is tinted white so that its own colours show; the plain white square takes the
    // given colour instead.
    renderer.color = pictured ? engine::Color::white() : color;
    // The sprite's own size in world units, stretched to the card.
    const engine::Vector2 size = renderer.sprite->rect().size() / renderer.sprite->pixelsPerUnit();
    object.transform().setLocalPosition({0.0f, 0.0f, z});
    // Dividing by the sprite's own size makes the result independent of the picture's resolution.
    // The white square is 1 by 1, so the template's card gets the scale 28 by 38 directly.
    object.transform().setLocalScale({width / size.x, height / size.y, 1.0f});
}

}  // namespace

// The live amoeba's guid wins over amoebaGUID, which serves when the certificate is made from an
// identity alone.
engine::Guid BirthCertificateMaker::AmoebaGuid() const {
    if (AmoebaMaker* live = amoeba.get()) return live->guid;
    return amoebaGUID;
}

// Either amoeba or amoebaGUID must be set before this runs; with neither, it logs an error and
// makes no texts and no copy.
void BirthCertificateMaker::Start() {
    captureFramesRemain = 1;
    AmoebaMaker* live = amoeba.get();
    if (!live && amoebaGUID.IsEmpty()) {
        engine::Log::Error("Amoeba not specified for certificate");
        // Replaces the count set above, as there is nothing to photograph.
        captureFramesRemain = -1;
        return;
    }
    if (live) {
        // The display copy is loaded by guid further down, so the live amoeba's present state is
        // saved before that copy is made.
        live->SaveAmoeba(true, UploadPriority::Medium);
        if (live->stateDynamics) live->stateDynamics->UpdateRealWorldMetrics(*live, false);
    }
    FillTexts();
    CreateDisplayAmoeba();
}

// Each label's text is its own format, and filling it overwrites that format: "named {0}" with the
// name Bo becomes "named Bo". A second call on the same maker would find no placeholder left to
// fill.
void BirthCertificateMaker::FillTexts() {
    AmoebaMaker* live = amoeba.get();
    const engine::Guid guid = AmoebaGuid();
    std::string gender, name;
    engine::DateTime born;
    // A live amoeba answers from its own data. Without its traits the name stays empty and the
    // birth date is worked out from the guid, as it is when no live amoeba is there.
    if (live) {
        gender = live->GetGenderString(false);
        name = live->traits ? live->traits->traitsRawValues.name : std::string();
        born = live->traits ? live->traits->traitsRawValues.dateOfBirth : AmoebaMaker::GetDateOfBirth(guid);
    } else {
        gender = AmoebaMaker::GetGenderString(guid, false);
        name = AmoebaMaker::GetNameOfAmoeba(guid, false);
        born = AmoebaMaker::GetDateOfBirth(guid);
    }
    // A label that is not set is skipped, so a template may leave out any of the three.
    auto fill = [](const engine::Ref<ui::Text>& text, const std::string& value) {
        if (ui::Text* t = text.get()) t->setText(engine::StringFormat(t->text(), value));
    };
    fill(introText, gender);
    fill(nameText, name);
    fill(dateOfBirthText, MediaManager::DateString(born));
}

// Makes the newborn in the picture as a child of the camera, then writes its size into the metrics
// label. It gives up early without a camera or when the template yields no AmoebaMaker.
void BirthCertificateMaker::CreateDisplayAmoeba() {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    engine::GameObject* object = engine::Templates::Instantiate(displayAmoebaPrefab, &camera->transform());
    AmoebaMaker* copy = object ? object->GetComponent<AmoebaMaker>() : nullptr;
    if (!copy) return;
    // These settings come before SetActive and AmoebaGenesis, so that the copy wakes, loads and
    // builds its body with them already in place.
    copy->SetAsDisplayAmoeba();
    copy->loadFromGUID = AmoebaGuid();
    copy->doNotLoadClothes = true;
    copy->forceAsTadpole = true;
    copy->initialRotationAngle = 90;
    copy->doNotBlink = true;
    copy->noEyelidStates = true;
    object->SetActive(true);
    if (AmoebaMeshWrapper* mesh = copy->meshWrapper()) mesh->hideTextureOverlays = true;
    // In front of the card, which lies further along the camera's view.
    object->transform().setLocalPosition({0.0f, 0.0f, 10.0f});
    engine::Vector3 at = camera->transform().position();
    // Corners 0 and 2 lie diagonally opposite, so x is their midpoint. The height leans two thirds
    // towards corner 2: with corner heights 0 and 9 it is 0 + 6 = 6, a third of the way down from
    // 9.
    if (ui::RectTransform* place = amoebaPositionRectTransform.get()) {
        const auto corners = place->GetWorldCorners();
        at.x = (corners[0].x + corners[2].x) * 0.5f;
        at.y = corners[0].y / 3.0f + corners[2].y * 2.0f / 3.0f;
    }
    // The place belongs to the text canvas, which is further from the camera. Keeping the copy's
    // own depth moves it sideways and up or down while it stays in front of the texts and the
    // card.
    at.z = object->transform().position().z;
    object->transform().setPosition(at);
    object->transform().setLocalScale(object->transform().localScale() * 3.0f);
    // The body is made once position and scale are final. The metrics below are read from the copy
    // after this step.
    copy->AmoebaGenesis();
    displayAmoeba = copy;

    ui::Text* metrics = metricsText.get();
    if (!metrics) return;
    // The format is kept on first use, so a later call fills the original placeholders and not a
    // text that already holds figures.
    if (initialMetricsString.empty()) initialMetricsString = metrics->text();
    // Brings the copy's mass and length up to date just before the two strings are read from it.
    if (copy->stateDynamics) copy->stateDynamics->UpdateRealWorldMetrics(*copy, false);
    metrics->setText(engine::StringFormat(initialMetricsString, copy->GetAmoebaRealWorldMassString(true),
                                          copy->GetRealWorldLengthString(true)));
}

// Takes over the finished picture. With no texture the maker is destroyed without raising onSaved,
// so a listener hears nothing in that case.
void BirthCertificateMaker::OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) {
        engine::Log::Error("BirthCertificateMaker: nothing was drawn for the certificate");
        DestroyMaker();
        return;
    }
    // Copied into the callback, so the file and the gallery entry carry the same identity whatever
    // happens to the amoeba in between.
    const engine::Guid guid = AmoebaGuid();
    // The callback holds a reference that is checked before use, since the maker may be gone by
    // the time the save reports back. The gallery entry and the event are then skipped.
    engine::Ref<BirthCertificateMaker> self(*this);
    AmoebaFile::SaveAmoebaCertificate(
        guid, certificateTag, texture, AmoebaFile::ImageFormat::JPEG, false,
        [self, guid](const std::string& path) {
            BirthCertificateMaker* maker = self.get();
            if (!maker) return;
            // Stored before onSaved is raised, so that listeners can read Path().
            maker->path_ = path;
            // A certificate whose file is not there would be an entry without a picture.
            if (!engine::Files::FileExists(path))
                engine::Log::Error(
                    "The birth certificate was not written, so it is not added to the gallery: " + path);
            else if (MediaManager* media = MediaManager::Manager())
                media->AddMedia(MediaManager::MediaType::BirthCertificate, "",
                                AmoebaMaker::GetDateOfBirth(guid),
                                AmoebaFile::PathRelativeToCurrentRoot(path), {guid}, UploadPriority::Low);
            // Raised whether or not the file was found, and before DestroyMaker, so listeners are
            // handed a maker that still exists.
            maker->onSaved.Invoke(maker);
            maker->DestroyMaker();
        });
}

// Calling this again is harmless: a template already registered under the name is kept.
void BirthCertificateMaker::RegisterTemplate() {
    if (engine::Templates::Has(TemplateName)) return;
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // The maker and the copy it photographs live apart from the game: they draw from their own
        // random stream and put nothing into the physics world.
        engine::SetIsolated(root, true);
        auto& camera = root.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Half of 40 is 20 units above and below the centre. With the 600 by 800 target the view
        // is 30 by 40 units, the same proportions as the picture.
        camera.orthographicSize = kCardWorldHeight / 2.0f;
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        // The background doubles as the certificate's border. The card is 2 units smaller than the
        // view each way, which leaves 1 unit, or 20 pixels, of this colour on every side.
        camera.backgroundColor = kBorder;
        camera.targetTexture = engine::RenderTexture::Create(kCertificateWidth, kCertificateHeight, 24);
        auto& maker = root.AddComponent<BirthCertificateMaker>();
        maker.useAlpha = false;
        maker.displayAmoebaPrefab = std::string(AmoebaTemplates::Root);
        const float cardWidth = float(kCertificateWidth) * kUnitsPerPixel;
        AddCard(root, "Card", kCard, cardWidth - 2.0f, kCardWorldHeight - 2.0f, 30.0f);
        // The texts: one pixel of the picture to the canvas unit, in front of the camera.
        auto& canvasObject = engine::GameObject::Create("Texts", &root.transform());
        auto& canvas = canvasObject.AddComponent<ui::Canvas>();
        canvas.setRenderMode(ui::RenderMode::WorldSpace);
        canvas.worldCamera = &camera;
        ui::RectTransform::Of(canvasObject)
            .setSizeDelta(engine::Vector2(float(kCertificateWidth), float(kCertificateHeight)));
        // The depths set the layering: the newborn at 10, the texts here at 20 and the card at 30.
        canvasObject.transform().setLocalPosition(engine::Vector3(0, 0, 20));
        // Shrinks the 600 by 800 unit canvas to 30 by 40 world units, so that it covers the
        // camera's view exactly.
        canvasObject.transform().setLocalScale(engine::Vector3(kUnitsPerPixel, kUnitsPerPixel, 1));
        // The two corners are fractions of the canvas measured from its lower left. The heading's
        // 0.05 to 0.95 by 0.86 to 0.96 is 540 by 80 pixels.
        auto label = [&](std::string_view name, engine::Vector2 min, engine::Vector2 max,
                         std::string_view text, int size, bool bold) -> ui::Text& {
            return ui::AddLabel(ui::Child(canvasObject, name, min, max), text,
                                {.size = size,
                                 .color = kInk,
                                 .fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal});
        };
        label("Heading", {0.05f, 0.86f}, {0.95f, 0.96f}, "Certificate of Birth", 44, true);
        maker.introText =
            &label("Intro", {0.05f, 0.78f}, {0.95f, 0.85f}, "This certifies that a {0} amoeba", 26, false);
        maker.nameText = &label("Name", {0.05f, 0.69f}, {0.95f, 0.78f}, "named {0}", 34, true);
        // An empty rectangle that marks a position. A third of the way down from 0.69 is 0.46 of
        // the card's height, which is above the date label's top at 0.28.
        maker.amoebaPositionRectTransform =
            &ui::RectTransform::Of(ui::Child(canvasObject, "Newborn", {0.1f, 0.0f}, {0.9f, 0.69f}));
        maker.dateOfBirthText = &label("Born", {0.05f, 0.2f}, {0.95f, 0.28f}, "was born on {0}", 28, false);
        maker.metricsText = &label("Metrics", {0.05f, 0.08f}, {0.95f, 0.18f},
                                   "Weight at birth: {0}\nLength at birth: {1}", 22, false);
        // The template stays inactive, so the amoeba or its guid can be set on a copy before it is
        // activated and Start reads them.
        root.SetActive(false);
    });
}

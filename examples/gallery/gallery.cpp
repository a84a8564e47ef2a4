// The gallery drawn headless into PNG pictures, as the game makes and shows its entries:
//
//   gallery [--seed N] [output-folder]
//
// certificate.png: the birth certificate the game makes off screen for Bob, a newborn male: the
// card, its texts and the tadpole drawn three times its size.
// gallery.png: the gallery's first page of ten entries, newest first: two photos of Bob and Jess,
// Bob's birth certificate and six of Jess' paintings; the tenth entry, her first painting, waits
// on the second page, so two bullets show under the grid.
// gallery_detail.png: the newest photo's detail screen: its title, the date it was taken and the
// amoebas' ages on that day, with its share and delete buttons.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/media/birth_certificate_maker.h"
#include "activities/media/media_detail_screen.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "amoeba_scene.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using MediaType = MediaManager::MediaType;

constexpr int kWidth = 1280, kHeight = 720;

const char* const kUsage =
    "Usage: gallery [--seed N] [output-folder]\n"
    "  Draws the gallery headless into the folder (default: the current one): certificate.png (a\n"
    "  newborn's birth certificate), gallery.png (the first page of ten entries, with a bullet for\n"
    "  each page) and gallery_detail.png (a photo's detail screen).\n"
    "  --seed N   the random seed of the amoebas (default 3)\n"
    "  --help     print this text\n";

// Saves the amoeba's records, so the gallery finds its name and date of birth.
void Store(AmoebaMaker& amoeba, const std::string& name, const DateTime& born) {
    amoeba.traits->traitsRawValues.name = name;
    amoeba.traits->traitsRawValues.dateOfBirth = born;
    AmoebaFile::AmoebaRecords records;
    records.guid = amoeba.guid;
    records.traits = &amoeba.traits->traitsRawValues;
    records.genetics = &amoeba.genetics->geneticsRawValues;
    AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Never);
    AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Never);
    amoeba.stateDynamics->SaveStates(UploadPriority::Never);
}

// A painting as an amoeba's crayon leaves it: a paper tone with a few thick wavy strokes and a
// round blot, different for each number.
std::shared_ptr<engine::Texture2D> Painting(int number) {
    constexpr int w = 480, h = 360;
    auto texture = engine::Texture2D::Create(w, h);
    texture->Fill(engine::Color32(250, 246, 232, 255));
    const engine::Color inks[] = {{0.85f, 0.25f, 0.3f, 1}, {0.2f, 0.5f, 0.85f, 1},  {0.3f, 0.7f, 0.3f, 1},
                                  {0.95f, 0.7f, 0.15f, 1}, {0.55f, 0.3f, 0.75f, 1}, {0.1f, 0.6f, 0.6f, 1}};
    for (int stroke = 0; stroke < 3; ++stroke) {
        const engine::Color ink = inks[(number + stroke * 2) % 6];
        const float base = float(h) * (0.25f + 0.25f * float(stroke));
        const float wave = 20.0f + 12.0f * float((number + stroke) % 4);
        const float period = 60.0f + 25.0f * float((number * 3 + stroke) % 5);
        for (int x = 20; x < w - 20; ++x) {
            const float y = base + wave * std::sin(float(x) / period + float(number + stroke));
            for (int dy = -7; dy <= 7; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int px = x + dx, py = int(y) + dy;
                    if (px >= 0 && px < w && py >= 0 && py < h) texture->SetPixel(px, py, ink);
                }
        }
    }
    const engine::Color blot = inks[(number + 1) % 6];
    const float cx = float(w) * (0.2f + 0.1f * float(number % 7)), cy = float(h) * 0.7f, r = 45.0f;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
            if (x >= 0 && x < w && y >= 0 && y < h && std::hypot(float(x) - cx, float(y) - cy) <= r)
                texture->SetPixel(x, y, blot);
    texture->Apply();
    return texture;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
    return engine::Files::WriteAllBytes(path, bytes).ok;
}

}  // namespace

int main(int argc, char** argv) {
    const amoeba_scene::PictureOptions options = amoeba_scene::ParsePictureOptions(argc, argv, kUsage);
    if (options.exitStatus) return *options.exitStatus;
    amoeba_scene::LocalPlayer player(amoeba_scene::TemporaryDataFolder("gallery"), false);
    amoeba_scene::AmoebaScene scene(options.seed);
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "gallery: drawing is not available\n");
        return 1;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    scene.engine->RequireModule<engine::InputModule>();
    auto& render = scene.engine->RequireModule<engine::RenderModule>();

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 6;
    camera.backgroundColor = {0.93f, 0.9f, 0.82f, 1};
    cameraObject.AddComponent<CameraManager>();

    auto& managers = engine::GameObject::Create("Managers");
    auto& media = managers.AddComponent<MediaManager>();
    media.CanPreload = true;

    // Jess, grown up, and Bob, born today.
    auto& world = engine::GameObject::Create("World");
    GeneticsValues jessGenes = amoeba_scene::BaseGenes();
    jessGenes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    AmoebaMaker& jess = scene.AddAmoeba(world.transform(), {-3, 0, 0}, jessGenes);
    scene.GrowTo(6, 20);
    GeneticsValues bobGenes = amoeba_scene::BaseGenes();
    bobGenes.bodyColor = Float4(1.0f, 0.55f, 0.7f, 1.0f);
    bobGenes.gender = Gender::Male;
    AmoebaMaker& bob = scene.AddAmoeba(world.transform(), {3, 0, 0}, bobGenes);
    scene.Frames(30);
    const DateTime bobBorn = DateTime::Now();
    Store(jess, "Jess", bobBorn - TimeSpan::FromDays(5));
    Store(bob, "Bob", bobBorn);
    AmoebaFile::FlushPendingSaves();

    // Bob's certificate, made as the playground makes it for a newborn.
    BirthCertificateMaker::RegisterTemplate();
    engine::GameObject* makerObject = engine::Templates::Instantiate(BirthCertificateMaker::TemplateName);
    if (!makerObject) return 1;
    makerObject->transform().setPosition({2000, -2000, 0});
    std::string certificatePath;
    auto* maker = makerObject->GetComponent<BirthCertificateMaker>();
    maker->amoebaGUID = bob.guid;
    maker->onSaved.AddListener(
        [&certificatePath](BirthCertificateMaker* made) { certificatePath = made->Path(); });
    makerObject->SetActive(true);
    for (int frame = 0; frame < 30 && certificatePath.empty(); ++frame) scene.Frames(1);
    const std::optional<std::vector<uint8_t>> certificateBytes = engine::Files::ReadAllBytes(certificatePath);
    auto certificate = engine::Texture2D::Create(2, 2);
    if (!certificateBytes || !certificate->LoadImage(*certificateBytes)) {
        std::fprintf(stderr, "gallery: the birth certificate was not made\n");
        return 1;
    }
    const std::string certificatePicture = options.folder + "/certificate.png";
    if (!Write(certificatePicture, certificate->EncodeToPNG())) return 1;
    std::printf("gallery: wrote %s\n", certificatePicture.c_str());

    // Jess' seven paintings over the four days before Bob was born, the first one oldest.
    for (int i = 0; i < 7; ++i) {
        const std::string path = "/drawings/drawing-" + std::to_string(i + 1) + ".png";
        if (!Write(AmoebaFile::CurrentRoot() + path, Painting(i)->EncodeToPNG())) return 1;
        media.AddMedia(MediaType::AmoebaDrawing, "", bobBorn - TimeSpan::FromHours(96 - 12 * i), path,
                       {jess.guid}, UploadPriority::Never);
    }
    // Two photos of both, an hour and two hours after Bob's birth, each framed a little closer.
    for (int i = 0; i < 2; ++i) {
        scene.clock->Advance(TimeSpan::FromHours(1));
        camera.orthographicSize = 7.0f - 1.5f * float(i);
        scene.Frames(10);
        std::shared_ptr<engine::Texture2D> frame = render.CaptureFrame();
        if (!frame) return 1;
        const std::string path = "/screenshots/photo-" + std::to_string(i + 1) + ".jpg";
        if (!Write(AmoebaFile::CurrentRoot() + path, frame->EncodeToJPG(90))) return 1;
        media.AddMedia(MediaType::Screenshot, "", DateTime::Now(), path, {bob.guid, jess.guid},
                       UploadPriority::Never);
    }

    auto& managerObject = engine::GameObject::Create("ScreenManager");
    managerObject.SetActive(false);
    auto& screens = managerObject.AddComponent<ScreenManager>();
    MediaViewer::RegisterTemplate();
    screens.AddScreenTemplate(MediaViewer::TemplateName);
    screens.AddScreenTemplate(MediaDetailScreen::TemplateName);
    managerObject.SetActive(true);
    scene.Frames(1);
    auto* viewer = screens.CreateActiveScreen<MediaViewer>(ScreenManager::ScreenGroup::Normal, true);
    if (!viewer) {
        std::fprintf(stderr, "gallery: the gallery did not open\n");
        return 1;
    }
    // One thumbnail loads per frame; then each fades in.
    scene.Frames(90);
    if (viewer->pages.size() != 2 || viewer->paginationBullets.size() != 2) {
        std::fprintf(stderr, "gallery: the gallery shows %zu pages and %zu bullets, not 2 and 2\n",
                     viewer->pages.size(), viewer->paginationBullets.size());
        return 1;
    }
    const std::string galleryPicture = options.folder + "/gallery.png";
    if (!render.SaveScreenshot(galleryPicture)) return 1;
    std::printf("gallery: wrote %s\n", galleryPicture.c_str());

    auto* detail = screens.CreateActiveScreen<MediaDetailScreen>(ScreenManager::ScreenGroup::Normal, true);
    if (!detail || viewer->allEntries.empty()) {
        std::fprintf(stderr, "gallery: the detail screen did not open\n");
        return 1;
    }
    detail->setEntry(viewer->allEntries.front());
    scene.Frames(90);
    const std::string detailPicture = options.folder + "/gallery_detail.png";
    if (!render.SaveScreenshot(detailPicture)) return 1;
    std::printf("gallery: wrote %s\n", detailPicture.c_str());
    engine::RenderDevice::Close();
    return 0;
}

// The gallery's two costly steps, each beside its reference in the same run, on a headless
// 1280 x 720 screen:
//   BM_CreateSprite/1        a gallery entry's 1024 x 768 JPEG made into a sprite (`CreateSprite`,
//                            AspectFill at ratio 1: the file read, its size checked, decoded);
//   BM_CreateSprite/0        the plain decode of the same bytes into a texture, the reference.
//   BM_GalleryFill/1         the gallery refilled over its 500 entries, reusing its thumbnails,
//                            and the frame after;
//   BM_GalleryFill/0         the first filling of a new gallery screen over the same entries, and
//                            the frame after, the reference.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrameTime = 1.0f / 60.0f;

class BenchAccount final : public AccountLink {
public:
    std::string CurrentUserId() const override { return "bench"; }
    LoginType CurrentLoginType() const override { return LoginType::Device; }
};

// An engine drawing headless, a main camera and the gallery's manager over a data folder of its
// own; removed with its folder at the end.
class Stage {
public:
    Stage() {
        folder_ = (std::filesystem::temp_directory_path() / "zindelo-media-bench").string();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Files::SetDataFolder(folder_);
        AmoebaFile::SetAccountLink(&account_);
        AmoebaFile::SetSavesStayOnDevice(true);
        engine_ = std::make_unique<engine::Engine>();
        open_ = engine::RenderDevice::OpenHeadless(kWidth, kHeight);
        if (!open_) return;
        engine::Screen::SetResolution(kWidth, kHeight);
        engine_->RequireModule<engine::InputModule>();
        engine_->RequireModule<engine::RenderModule>();
        engine::ui::UiModule::Get();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.AddComponent<CameraManager>();
        media_ = &engine::GameObject::Create("Managers").AddComponent<MediaManager>();
        media_->CanPreload = true;
        engine_->Step(kFrameTime);
    }
    ~Stage() {
        engine_.reset();
        if (open_) engine::RenderDevice::Close();
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::SetSavesStayOnDevice(false);
        AmoebaFile::SetAccountLink(nullptr);
        engine::Files::SetDataFolder("");
        std::filesystem::remove_all(folder_);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool open() const { return open_; }
    MediaManager& media() { return *media_; }
    void Step() { engine_->Step(kFrameTime); }

    // A picture file of the given size under the user root: colour ramps and a checker with grain,
    // so that the JPEG is about as large as a photo's.
    static std::string Picture(const std::string& relative, int width, int height) {
        auto texture = engine::Texture2D::Create(width, height);
        std::vector<engine::Color32> pixels(size_t(width) * size_t(height));
        uint32_t noise = 12345u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A little grain, as a camera's picture has.
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 28) - 8;
                auto channel = [grain](int value) { return uint8_t(std::clamp(value + grain, 0, 255)); };
                pixels[size_t(y) * size_t(width) + size_t(x)] =
                    engine::Color32(channel(x * 255 / width), channel(y * 255 / height),
                                    channel(((x / 16 + y / 16) % 2) * 120 + 60), 255);
            }
        texture->SetPixels32(pixels);
        texture->Apply();
        const std::string full = AmoebaFile::CurrentRoot() + relative;
        engine::Files::CreateDirectory(engine::Files::ParentFolder(full));
        const bool jpeg = relative.ends_with(".jpg");
        engine::Files::WriteAllBytes(full, jpeg ? texture->EncodeToJPG(90) : texture->EncodeToPNG());
        return full;
    }

private:
    BenchAccount account_;
    std::string folder_;
    std::unique_ptr<engine::Engine> engine_;
    bool open_ = false;
    MediaManager* media_ = nullptr;
};

void BM_CreateSprite(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) {
        state.SkipWithError("no headless drawing");
        return;
    }
    const bool sprite = state.range(0) == 1;
    const std::string relative = "/screenshots/photo.jpg";
    const std::string full = Stage::Picture(relative, 1024, 768);
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(full);
    if (!bytes) {
        state.SkipWithError("the picture was not written");
        return;
    }
    MediaManager::Entry entry =
        stage.media().AddMedia(MediaManager::MediaType::Screenshot, "", engine::DateTime::Now(), relative, {},
                               UploadPriority::Never);
    for (auto _ : state) {
        std::shared_ptr<engine::Texture2D> texture;
        if (sprite) {
            auto made = entry->CreateSprite(MediaManager::ScaleMode::AspectFill, texture, 1.0f);
            benchmark::DoNotOptimize(made);
        } else {
            texture = engine::Texture2D::Create(2, 2);
            benchmark::DoNotOptimize(texture->LoadImage(*bytes));
            texture->Apply();
        }
        state.PauseTiming();
        if (texture) texture->Destroy();
        state.ResumeTiming();
    }
    state.counters["Bytes"] = double(bytes->size());
}
BENCHMARK(BM_CreateSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GalleryFill(benchmark::State& state) {
    Stage stage;
    if (!stage.open()) {
        state.SkipWithError("no headless drawing");
        return;
    }
    const bool refill = state.range(0) == 1;
    const std::string relative = "/drawings/painting.png";
    Stage::Picture(relative, 160, 120);
    const engine::DateTime start = engine::DateTime::Now();
    for (int i = 0; i < 500; ++i)
        stage.media().AddMedia(MediaManager::MediaType::AmoebaDrawing, "",
                               start - engine::TimeSpan::FromMinutes(double(i)), relative, {},
                               UploadPriority::Never);
    auto& managerObject = engine::GameObject::Create("ScreenManager");
    managerObject.SetActive(false);
    auto& screens = managerObject.AddComponent<ScreenManager>();
    MediaViewer::RegisterTemplate();
    screens.AddScreenTemplate(MediaViewer::TemplateName);
    managerObject.SetActive(true);
    stage.Step();
    using Group = ScreenManager::ScreenGroup;
    MediaViewer* kept = nullptr;
    if (refill) {
        // Filled when it starts; the frames after load the first page's thumbnails.
        kept = screens.CreateActiveScreen<MediaViewer>(Group::Normal, true);
        for (int i = 0; i < 12; ++i) stage.Step();
    }
    for (auto _ : state) {
        if (refill) {
            kept->Populate();
            stage.Step();
        } else {
            // A new gallery screen, filled in its first frame.
            MediaViewer* viewer = screens.CreateActiveScreen<MediaViewer>(Group::Normal, true);
            stage.Step();
            state.PauseTiming();
            if (!viewer || viewer->pages.size() != 56)
                state.SkipWithError("the gallery does not hold 56 pages");
            if (viewer) screens.PopScreen(Group::Normal, viewer, true);
            stage.Step();
            stage.Step();
            state.ResumeTiming();
        }
    }
    if (kept && kept->pages.size() != 56) state.SkipWithError("the gallery does not hold 56 pages");
}
BENCHMARK(BM_GalleryFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The gallery as the player meets it: in the playground the side bar's social button opens the
// photo frame, the frame's capture button takes a photo of the playground, and the gallery shows
// it first (newest first, beside the newborns' birth certificates); its thumbnail opens the detail
// screen with the photo's title and date, and Share puts the framed photo with its text in the
// outbox. Back in the playground the record button records a GIF, the GIF screen shares it and
// the GIF with its share link lands in the outbox. Every tap is aimed at where its button stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/media/animated_gif_panel.h"
#include "activities/media/capture_overlay.h"
#include "activities/media/gif_service.h"
#include "activities/media/media_detail_screen.h"
#include "activities/media/media_gif_screen.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/render/texture_2d.h"
#include "engine/services/services.h"
#include "engine/services/share/outbox_share_sheet.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

// A tap in the middle of a UI rectangle, as the input script's view fractions from the top left.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    const double x = (box.x + box.width / 2.0f) / 1280.0f;
    const double y = 1.0f - (box.y + box.height / 2.0f) / 720.0f;
    char text[96];
    std::snprintf(text, sizeof text, "down 0 %.4f %.4f\nwait 2\nup 0\n", x, y);
    return text;
}

std::string TapOn(const engine::Component& component) {
    return TapOn(engine::ui::RectTransform::Of(component.gameObject()));
}

// A photo's pixel and the frame's at the same place of the view agree up to the JPEG's rounding.
bool Agree(const engine::Color& a, const engine::Color& b) {
    constexpr float step = 32.0f / 255.0f;
    return std::abs(a.r - b.r) <= step && std::abs(a.g - b.g) <= step && std::abs(a.b - b.b) <= step;
}

// The share of the photo's pixels inside `area` (view pixels) that disagree with the frame; the
// photo's lower left lies at `origin` on the view.
float Disagreeing(const engine::Texture2D& photo, const engine::Texture2D& frame, engine::Vector2 origin,
                  const engine::Rect& area, const engine::Texture2D* nextFrame = nullptr) {
    int all = 0, off = 0;
    for (int y = int(std::ceil(area.y)); y < int(area.y + area.height); ++y)
        for (int x = int(std::ceil(area.x)); x < int(area.x + area.width); ++x) {
            const int px = x - int(origin.x), py = y - int(origin.y);
            if (px < 0 || py < 0 || px >= photo.width() || py >= photo.height()) continue;
            // What moves from one frame to the next (an amoeba passing) is not compared.
            if (nextFrame && !Agree(frame.GetPixel(x, y), nextFrame->GetPixel(x, y))) continue;
            ++all;
            if (!Agree(photo.GetPixel(px, py), frame.GetPixel(x, y))) ++off;
        }
    return all > 0 ? float(off) / float(all) : 1.0f;
}

TEST(Gallery, APhotoOfThePlaygroundIsInTheGalleryAndItsDetailScreenSharesIt) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    MediaManager* media = MediaManager::Manager();
    ASSERT_NE(media, nullptr);
    // The playground made a birth certificate for each newborn.
    ASSERT_TRUE(run.FramesUntil(
        [&] { return media->GetEntriesOfType(MediaManager::MediaType::BirthCertificate).size() == 2; }, 600));
    const size_t before = media->GetAllEntries().size();

    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*playground->socialButton) + "wait 30\n"));
    CaptureOverlay* overlay = playground->captureCanvas->GetComponent<CaptureOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(playground->captureCanvas->activeInHierarchy());
    ASSERT_FALSE(overlay->captureButtons.empty());
    EXPECT_NE(overlay->captureButtons[0]->sprite, nullptr) << "the round shutter";
    ASSERT_TRUE(run.Play(TapOn(*overlay->captureButtons[0]) + "wait 40\n"));
    ASSERT_EQ(media->GetAllEntries().size(), before + 1);
    const MediaManager::Entry photo = media->GetAllEntries().back();
    EXPECT_EQ(photo->mediaType, MediaManager::MediaType::Screenshot);
    EXPECT_TRUE(engine::Files::FileExists(photo->GetFullPath()));
    ASSERT_TRUE(run.Play(TapOn(*playground->galleryButton) + "wait 30\n"));
    auto* viewer = dynamic_cast<MediaViewer*>(ScreenInFront());
    ASSERT_NE(viewer, nullptr);
    ASSERT_FALSE(viewer->allEntries.empty());
    EXPECT_EQ(viewer->allEntries.front(), photo) << "newest first";
    MediaViewerEntry* first = viewer->pages.front()->uiEntries.front().get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->thumbnailLoaded);
    EXPECT_NE(first->thumbnailImage->sprite, nullptr);

    ASSERT_TRUE(run.Play(TapOn(*first) + "wait 30\n"));
    auto* detail = dynamic_cast<MediaDetailScreen*>(ScreenInFront());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->entry(), photo);
    EXPECT_EQ(detail->titleInputField->text(), photo->title);
    EXPECT_EQ(detail->dateText->text(), photo->dateCreated.ToString("d MMMMM yyyy"));

    ASSERT_TRUE(run.Play(TapOn(*detail->shareButton) + "wait 30\n"));
    ASSERT_TRUE(run.FramesUntil([&] { return !detail->waitingForShare; }, 120));
    ASSERT_NE(detail->sharer(), nullptr);
    const std::filesystem::path shared = detail->sharer()->lastLocation();
    EXPECT_TRUE(std::filesystem::exists(shared / "image.png"));
    EXPECT_TRUE(std::filesystem::exists(shared / "share.txt"));

    // Back in the playground, the record button records a GIF; the second press opens the GIF
    // screen, whose Share asks the backend for a share id and puts the GIF with its link in the
    // outbox.
    ASSERT_TRUE(run.Play(TapOn(*detail->backButton) + "wait 30\n"));
    ASSERT_EQ(ScreenInFront(), viewer);
    ASSERT_TRUE(run.Play(TapOn(*viewer->backButton) + "wait 30\n"));
    ASSERT_EQ(PlaygroundInFront(), playground);
    ASSERT_TRUE(run.Play(TapOn(*playground->closeCaptureButton) + "wait 30\n"));
    ASSERT_TRUE(playground->AnimatedGIFButtonVisible());
    GifService* gif = GifService::Manager();
    ASSERT_NE(gif, nullptr);
    AnimatedGIFPanel* panel = playground->animatedGIFPanel->GetComponent<AnimatedGIFPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*panel) + "wait 90\n"));
    EXPECT_TRUE(gif->IsRecording());
    ASSERT_TRUE(run.Play(TapOn(*panel) + "wait 30\n"));
    EXPECT_FALSE(gif->IsRecording());
    auto* gifScreen = dynamic_cast<MediaGIFScreen*>(ScreenInFront());
    ASSERT_NE(gifScreen, nullptr);
    EXPECT_TRUE(engine::Services::Get().gifCapture().hasRecording());
    const size_t sharesBefore =
        engine::Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder()).size();
    ASSERT_TRUE(run.Play(TapOn(*gifScreen->shareButton) + "wait 10\n"));
    ASSERT_TRUE(run.FramesUntil([&] { return ScreenInFront() == gifScreen; }, 600)) << "the popup closes";
    const std::vector<std::string> shares =
        engine::Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder());
    ASSERT_EQ(shares.size(), sharesBefore + 1);
    std::string newest;
    for (const std::string& folder : shares)
        if (engine::Files::FileExists(engine::Files::Combine(folder, "zindelo.gif"))) newest = folder;
    ASSERT_FALSE(newest.empty()) << "a GIF in the outbox";
    const std::string text =
        engine::Files::ReadAllText(engine::Files::Combine(newest, "share.txt")).value_or("");
    EXPECT_NE(text.find("Check out my zindelos! #Zindelo"), std::string::npos) << text;
    EXPECT_NE(text.find("?sid="), std::string::npos) << text;
}

// The photo is the hole's rectangle rounded inwards to whole pixels, and holds the playground as it
// lies under the hole: the frame's border and shadow stay outside it, and the Snap button, whose
// column overlaps the hole's right edge, is missing from it.
TEST(PhotoCaptureOverlay, ThePhotoIsTheHoleWithNothingOfTheSnapButtonOrTheFrame) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    MediaManager* media = MediaManager::Manager();
    ASSERT_NE(media, nullptr);
    AmoebaPlayground* playground = PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    ASSERT_TRUE(run.Play(TapOn(*playground->socialButton) + "wait 30\n"));
    CaptureOverlay* overlay = playground->captureCanvas->GetComponent<CaptureOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(overlay->captureButtons.empty());
    const engine::Rect hole = engine::ui::RectTransformUtility::ScreenRect(*overlay->holeRT);
    const engine::Vector2 origin(std::ceil(hole.x), std::ceil(hole.y));
    const int width = int(std::floor(hole.width - (origin.x - hole.x)));
    const int height = int(std::floor(hole.height - (origin.y - hole.y)));
    ASSERT_GT(width, 100);
    const engine::Rect snap = engine::ui::RectTransformUtility::ScreenRect(
        engine::ui::RectTransform::Of(overlay->captureButtons[0]->gameObject()));
    ASSERT_LT(snap.x, hole.x + hole.width) << "the Snap button overlaps the hole";
    const engine::Rect snapInHole(
        snap.x, std::max(snap.y, hole.y), hole.x + hole.width - snap.x,
        std::min(snap.y + snap.height, hole.y + hole.height) - std::max(snap.y, hole.y));
    ASSERT_GT(snapInHole.height, 10.0f);

    const size_t before = media->GetAllEntries().size();
    ASSERT_TRUE(run.Play(TapOn(*overlay->captureButtons[0])));
    ASSERT_EQ(media->GetAllEntries().size(), before + 1);
    const MediaManager::Entry photo = media->GetAllEntries().back();
    const auto bytes = engine::Files::ReadAllBytes(photo->GetFullPath());
    ASSERT_TRUE(bytes.has_value());
    auto picture = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, false);
    ASSERT_TRUE(picture->LoadImage(*bytes));
    EXPECT_EQ(picture->width(), width);
    EXPECT_EQ(picture->height(), height);

    // The frame of the photo as it stands, drawn without the overlay.
    const std::shared_ptr<engine::Texture2D> frame = game_run::DrawnWithout(*playground->captureCanvas);
    ASSERT_NE(frame, nullptr);
    // The photo was taken a frame before: what moves in the playground is left out of the
    // comparison, seen from this frame to the next.
    run.Frames(1);
    const std::shared_ptr<engine::Texture2D> next = game_run::DrawnWithout(*playground->captureCanvas);
    ASSERT_NE(next, nullptr);
    const engine::Rect whole(origin.x, origin.y, float(width), float(height));
    // Most of the playground under the hole stands still, so most of the photo is compared.
    EXPECT_LE(Disagreeing(*frame, *next, engine::Vector2(0.0f), whole), 0.1f);
    EXPECT_LE(Disagreeing(*picture, *frame, origin, whole, next.get()), 0.01f);
    // Eight pixels along each edge: a photo off the hole, or the frame reaching into it, shows there.
    constexpr float strip = 8.0f;
    const engine::Rect edges[] = {{whole.x, whole.y, strip, whole.height},
                                  {whole.x + whole.width - strip, whole.y, strip, whole.height},
                                  {whole.x, whole.y, whole.width, strip},
                                  {whole.x, whole.y + whole.height - strip, whole.width, strip}};
    for (const engine::Rect& edge : edges)
        EXPECT_LE(Disagreeing(*picture, *frame, origin, edge, next.get()), 0.01f);
    // A piece of the caption's first letter is half a per cent of the overlap.
    EXPECT_LE(Disagreeing(*picture, *frame, origin, snapInHole, next.get()), 0.001f)
        << "the Snap button is in the photo";
}

}  // namespace

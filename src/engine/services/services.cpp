/*
 * Makes each service on its first use, keeps it until it is replaced or the module goes, and gives
 * frame time to those that need it. FrameBegin runs the queued answers and then updates the
 * services; FrameEnd lets the desktop GIF capture take its picture. Some services hold references
 * to others: the scanner to the camera, the preview to the GIF capture. The destructor and the
 * setters therefore drop the user before the service it uses.
 */
#include "engine/services/services.h"

#include "engine/core/time.h"
#include "engine/services/ads/house_ads.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/gif/local_gif_capture.h"
#include "engine/services/net/curl_web_client.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/push/desktop_push.h"
#include "engine/services/qr/image_file_camera.h"
#include "engine/services/render_bridge/gif_preview_texture.h"
#include "engine/services/render_bridge/texture_bridge.h"
#include "engine/services/share/outbox_share_sheet.h"
#include "engine/services/social/file_social_login.h"

namespace engine {

Services::Services() = default;

Services::~Services() {
    // Users before what they use: the scanner films with the camera, the GIF capture shares
    // through the share sheet; then the web client's workers stop before the queue goes.
    qrScanner_.reset();
    camera_.reset();
    gifPreview_.reset();
    gifCapture_.reset();
    share_.reset();
    ads_.reset();
    socialLogin_.reset();
    push_.reset();
    analytics_.reset();
    notifications_.reset();
    web_.reset();
    device_.reset();
    // Last, because services made here are given a reference to the queue and may post to it until
    // they are gone.
    queue_.Clear();
}

Services& Services::Get() {
    return Engine::Instance().RequireModule<Services>();
}

void Services::FrameBegin() {
    // Runs first, so whatever a callback changes, even a service it replaces, is already in place
    // for the updates below.
    queue_.Run();
    // Goes through the accessor, so the service is made in the first frame even if nobody asked
    // for it: reminders kept from an earlier run can come due. The services below are updated only
    // once they exist.
    notifications().Update();
    if (ads_) ads_->Update(Time::unscaledDeltaTime());
    if (gifCapture_) gifCapture_->Update(Time::unscaledTime());
    // After the capture's update, so a picture that changed there reaches the texture in the same
    // frame.
    if (gifPreview_) gifPreview_->Refresh();
    if (qrScanner_) qrScanner_->Update();
}

void Services::FrameEnd() {
    // Only the desktop capture is driven from here; another implementation gets no call at the end
    // of the frame.
    if (auto* gif = localGifCapture(); gif && gif->renderThisFrame)
        gif->CaptureFromSource(Time::unscaledTime());
}

// As with the accessors below, the reference is good only until the service is replaced or the
// module goes, so fetch it again rather than store it.
DeviceInfo& Services::device() {
    if (!device_) device_ = std::make_unique<DesktopDevice>();
    return *device_;
}

WebClient& Services::web() {
    if (!web_) web_ = std::make_unique<CurlWebClient>(queue_);
    return *web_;
}

LocalNotifications& Services::notifications() {
    if (!notifications_) notifications_ = std::make_unique<DesktopNotifications>(queue_);
    return *notifications_;
}

ShareSheet& Services::share() {
    if (!share_) share_ = std::make_unique<OutboxShareSheet>(queue_);
    return *share_;
}

AnalyticsService& Services::analytics() {
    if (!analytics_) analytics_ = std::make_unique<FileAnalytics>();
    return *analytics_;
}

AdsService& Services::ads() {
    if (!ads_) ads_ = std::make_unique<HouseAds>(queue_);
    return *ads_;
}

PushService& Services::push() {
    if (!push_) push_ = std::make_unique<DesktopPush>(queue_);
    return *push_;
}

SocialLogin& Services::socialLogin() {
    if (!socialLogin_) socialLogin_ = std::make_unique<FileSocialLogin>(queue_);
    return *socialLogin_;
}

GifCapture& Services::gifCapture() {
    if (!gifCapture_) {
        // Making the capture makes the share sheet too, if there is none yet.
        auto local = std::make_unique<LocalGifCapture>(queue_, share());
        local->SetFrameSource(&TextureBridge::CaptureRenderedFrame);
        gifCapture_ = std::move(local);
    }
    return *gifCapture_;
}

CameraFeed& Services::camera() {
    if (!camera_) camera_ = std::make_unique<ImageFileCamera>();
    return *camera_;
}

QrScanner& Services::qrScanner() {
    // Makes the camera as well when needed; the scanner keeps a reference to it.
    if (!qrScanner_) qrScanner_ = std::make_unique<QrScanner>(camera());
    return *qrScanner_;
}

// Asking makes the service if there is none, as it does for the notifications, ads and camera
// versions below; the cast gives null for another implementation.
DesktopDevice* Services::desktopDevice() {
    return dynamic_cast<DesktopDevice*>(&device());
}
DesktopNotifications* Services::desktopNotifications() {
    return dynamic_cast<DesktopNotifications*>(&notifications());
}
HouseAds* Services::houseAds() {
    return dynamic_cast<HouseAds*>(&ads());
}
// Makes nothing, since FrameEnd calls it every frame; null can also mean that no capture exists
// yet.
LocalGifCapture* Services::localGifCapture() {
    return gifCapture_ ? dynamic_cast<LocalGifCapture*>(gifCapture_.get()) : nullptr;
}
ImageFileCamera* Services::imageFileCamera() {
    return dynamic_cast<ImageFileCamera*>(&camera());
}

// Null is accepted here and in the other setters: the next accessor call then makes the desktop
// implementation again.
void Services::SetDevice(std::unique_ptr<DeviceInfo> service) {
    device_ = std::move(service);
}
void Services::SetWeb(std::unique_ptr<WebClient> service) {
    web_ = std::move(service);
}
void Services::SetNotifications(std::unique_ptr<LocalNotifications> service) {
    notifications_ = std::move(service);
}
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> service) {
    analytics_ = std::move(service);
}
void Services::SetAds(std::unique_ptr<AdsService> service) {
    ads_ = std::move(service);
}
// Handlers subscribed to the old service's events go with it and have to subscribe again.
void Services::SetPush(std::unique_ptr<PushService> service) {
    push_ = std::move(service);
}
void Services::SetSocialLogin(std::unique_ptr<SocialLogin> service) {
    socialLogin_ = std::move(service);
}

const std::shared_ptr<Texture2D>& Services::gifPreviewTexture() {
    if (!gifPreview_) gifPreview_ = std::make_unique<GifPreviewTexture>(gifCapture());
    // Refreshed here too, so a first caller need not wait for the next frame to get the picture.
    gifPreview_->Refresh();
    return gifPreview_->texture();
}

void Services::SetShare(std::unique_ptr<ShareSheet> service) {
    // The preview reads from the capture, so it goes first. Both are made again on next use, with
    // a new texture object; a texture pointer kept from before is no longer updated.
    gifPreview_.reset();
    gifCapture_.reset();  // it shares through the old sheet
    share_ = std::move(service);
}

void Services::SetGifCapture(std::unique_ptr<GifCapture> service) {
    gifPreview_.reset();
    gifCapture_ = std::move(service);
}

// The scanner made next starts out not decoding, with both flags clear and no handlers, so its
// users have to subscribe and start it again.
void Services::SetCamera(std::unique_ptr<CameraFeed> service) {
    qrScanner_.reset();  // it films with the old camera
    camera_ = std::move(service);
}

}  // namespace engine

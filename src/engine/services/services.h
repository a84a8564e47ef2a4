#pragma once
// The engine module that owns the outside services and runs their main-thread work: results of
// web requests, shares, logins and ads are handed over at the start of a frame (FrameBegin), due
// notifications are shown, and the GIF capture takes its frame at the end of the frame. Each
// service is an interface; the desktop implementations are made on first use, and a test or the
// app may put another implementation in place.
//
//   auto& services = engine::Services::Get();
//   services.web().Get(url, [](const engine::WebResponse& r) { ... });

#include <memory>

#include "engine/core/engine.h"
#include "engine/services/ads/ads_service.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/device/device_info.h"
#include "engine/services/gif/gif_capture.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/net/web_client.h"
#include "engine/services/notifications/local_notifications.h"
#include "engine/services/push/push_service.h"
#include "engine/services/qr/camera_feed.h"
#include "engine/services/qr/qr_scanner.h"
#include "engine/services/share/share_sheet.h"
#include "engine/services/social/social_login.h"

namespace engine {

class DesktopDevice;
class GifPreviewTexture;
class Texture2D;
class DesktopNotifications;
class HouseAds;
class ImageFileCamera;
class LocalGifCapture;

class Services : public EngineModule {
public:
    Services();
    ~Services() override;

    // The module of the running engine, made when first needed.
    static Services& Get();

    int Order() const override { return 300; }
    void FrameBegin() override;
    void FrameEnd() override;

    DeviceInfo& device();
    WebClient& web();
    LocalNotifications& notifications();
    ShareSheet& share();
    AnalyticsService& analytics();
    AdsService& ads();
    PushService& push();
    SocialLogin& socialLogin();
    GifCapture& gifCapture();
    CameraFeed& camera();
    QrScanner& qrScanner();
    MainThreadQueue& mainThread() { return queue_; }
    // The GIF capture's preview as a texture, refreshed at the start of every frame.
    const std::shared_ptr<Texture2D>& gifPreviewTexture();

    // The desktop implementations, for their settings; null when another one is in place.
    DesktopDevice* desktopDevice();
    DesktopNotifications* desktopNotifications();
    HouseAds* houseAds();
    LocalGifCapture* localGifCapture();
    ImageFileCamera* imageFileCamera();

    // Another implementation in place of the desktop one (before first use, or the old one goes).
    void SetDevice(std::unique_ptr<DeviceInfo> service);
    void SetWeb(std::unique_ptr<WebClient> service);
    void SetNotifications(std::unique_ptr<LocalNotifications> service);
    void SetShare(std::unique_ptr<ShareSheet> service);
    void SetAnalytics(std::unique_ptr<AnalyticsService> service);
    void SetAds(std::unique_ptr<AdsService> service);
    void SetPush(std::unique_ptr<PushService> service);
    void SetSocialLogin(std::unique_ptr<SocialLogin> service);
    void SetGifCapture(std::unique_ptr<GifCapture> service);
    void SetCamera(std::unique_ptr<CameraFeed> service);

private:
    MainThreadQueue queue_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<ShareSheet> share_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<PushService> push_;
    std::unique_ptr<SocialLogin> socialLogin_;
    std::unique_ptr<GifCapture> gifCapture_;
    std::unique_ptr<CameraFeed> camera_;
    std::unique_ptr<QrScanner> qrScanner_;
    std::unique_ptr<GifPreviewTexture> gifPreview_;
};

}  // namespace engine

#pragma once
// What the screens need of the main banner ad. The ads subsystem's banner implements it and
// hands it out through ScreenLinks::mainBannerAd.

class ScreenBannerAd {
public:
    virtual ~ScreenBannerAd() = default;
    // The height the banner occupies now, in pixels (0 while it is hidden or not made).
    virtual float BannerAdHeight() const = 0;
    virtual bool TemporaryHide() const = 0;
    virtual void SetTemporaryHide(bool hide) = 0;
    virtual void ShowBannerAd(bool show) = 0;
};

#pragma once
// One banner ad. This is the minimal form: without an ad network no banner view is ever made, so
// it occupies no height; the ads subsystem's banner replaces it in place.

#include "base/shell/screens/screen_banner_ad.h"

class AdvertisingBannerAd : public ScreenBannerAd {
public:
    float BannerAdHeight() const override { return 0.0f; }
    bool TemporaryHide() const override { return temporaryHide_; }
    void SetTemporaryHide(bool hide) override {
        temporaryHide_ = hide;
        ShowBannerAd(wantVisible_);
    }
    void ShowBannerAd(bool show) override { wantVisible_ = show; }
    bool DesiredVisible() const { return wantVisible_; }

private:
    bool wantVisible_ = false;
    bool temporaryHide_ = false;
};

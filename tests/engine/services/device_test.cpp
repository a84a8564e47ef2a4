#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"
#include "step_until.h"
#include "test_http_server.h"

namespace {

using engine::DesktopDevice;
using engine::NetworkReachability;

TEST(DesktopDeviceTest, ReachabilityFollowsTheSettingAndCanBeForcedOffline) {
    DesktopDevice device;
    EXPECT_EQ(device.internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);  // in-process backend
    device.SetInternetEnabled(false);
    EXPECT_FALSE(device.isInternetReachable());
    device.SetInternetEnabled(true);
    device.ForceReachabilityForTests(NetworkReachability::NotReachable);
    EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
}

TEST(DesktopDeviceTest, TheBackendAddressIsReallyChecked) {
    services_test::TestHttpServer server;
    DesktopDevice device;
    device.SetBackendAddress("127.0.0.1", server.port());
    EXPECT_EQ(device.CheckReachabilityNow(), NetworkReachability::ReachableViaLocalAreaNetwork);
    server.Stop();
    EXPECT_EQ(device.CheckReachabilityNow(), NetworkReachability::NotReachable);
    EXPECT_EQ(device.internetReachability(), NetworkReachability::NotReachable);
}

TEST(DesktopDeviceTest, TheBackgroundCheckAnswersWithoutBlockingTheCaller) {
    engine_test::HeadlessEngine game;
    services_test::TestHttpServer server;
    DesktopDevice device;
    device.SetReachabilityCheckInterval(std::chrono::milliseconds(1));
    device.SetBackendAddress("127.0.0.1", server.port());
    EXPECT_TRUE(services_test::StepUntil(game, [&] { return device.isInternetReachable(); }));
}

TEST(DesktopDeviceTest, FactsOfTheDesktop) {
    DesktopDevice device;
    EXPECT_GT(device.systemMemorySizeMB(), 0);
    device.SetSystemMemoryForTests(700);
    EXPECT_EQ(device.systemMemorySizeMB(), 700);
    EXPECT_FALSE(device.deviceModel().empty());
    EXPECT_FALSE(device.operatingSystem().empty());
    EXPECT_FALSE(device.appVersion().empty());
    EXPECT_GT(device.screenDpi(), 0.0f);
    EXPECT_FALSE(device.isMobilePlatform());
    device.SetMobilePlatformForTests(true);
    EXPECT_TRUE(device.isMobilePlatform());
}

TEST(DesktopDeviceTest, OnlyWebAndMailAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/page", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"", false},
        {"https://", false},
        {"https://a b", false},
        {"sms:123", false},
    };
    DesktopDevice device;
    std::vector<std::string> handed;
    device.SetUrlOpenerForTests([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    for (const auto& c : cases) {
        engine::LogCapture log;
        size_t before = handed.size();
        EXPECT_EQ(device.OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(handed.size() > before, c.opened) << c.url;
        EXPECT_EQ(log.Contains("Refused to open"), !c.opened) << c.url;
    }
}

TEST(DesktopDeviceTest, TheLogShowsOnlyTheSchemeAndHostOfAnAddress) {
    DesktopDevice device;
    device.SetUrlOpenerForTests([](const std::string&) { return true; });
    engine::LogCapture log;
    EXPECT_TRUE(device.OpenUrl("mailto:support@example.com?subject=Help&body=user%20secret-id"));
    EXPECT_TRUE(device.OpenUrl("https://player:secret-pass@example.com/store?token=secret-token"));
    EXPECT_FALSE(device.OpenUrl("javascript:x\n[Error] forged line"));
    EXPECT_TRUE(log.Contains("a mail address"));
    EXPECT_TRUE(log.Contains("https://example.com"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("forged"));
}

TEST(DesktopDeviceTest, VibrationIsLoggedAndQuitAsksTheEngine) {
    engine_test::HeadlessEngine game;
    auto& device = engine::Services::Get().device();
    engine::LogCapture log;
    device.Vibrate();
    EXPECT_TRUE(log.Contains("Vibrate"));
    EXPECT_FALSE(game.engine().quitRequested());
    device.Quit();
    EXPECT_TRUE(game.engine().quitRequested());
}

}  // namespace

// The system device path: SDL's disk driver stands in for a sound card, and a driver that does
// not exist shows the fall-back to the null device.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"
#include "test_clips.h"

namespace {

using namespace audio_test;

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
};

class AudioDeviceTest : public engine_test::EngineTest {
protected:
    engine::AudioModule& module() { return game.engine().RequireModule<engine::AudioModule>(); }
    engine::AudioSource& PlayTone() {
        auto& source = engine::GameObject::Create("tone").AddComponent<engine::AudioSource>();
        source.setClip(Sine(440, 2.0f));
        source.setLoop(true);
        source.Play();
        return source;
    }
};

TEST_F(AudioDeviceTest, SystemDeviceMixesOnItsOwnThread) {
    std::string file = game.dataFolder().path() + "/sound.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file);
    ASSERT_TRUE(module().OpenSystemDevice());
    EXPECT_TRUE(module().usingSystemDevice());
    auto& source = PlayTone();

    // The device plays in real time; wait (at most a few seconds) until it has mixed a block.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.timeSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
        game.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(source.timeSamples(), 0);
    EXPECT_GT(Rms(Output()), 0.1f);

    module().UseNullDevice();
    EXPECT_FALSE(module().usingSystemDevice());
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

TEST_F(AudioDeviceTest, MissingDriverFallsBackToTheNullDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    EXPECT_FALSE(module().OpenSystemDevice());
    EXPECT_FALSE(module().usingSystemDevice());
    EXPECT_TRUE(log.Contains("null device"));

    auto& source = PlayTone();
    game.Step(1, kTapFrame);
    EXPECT_EQ(source.timeSamples(), 1024);
}

}  // namespace

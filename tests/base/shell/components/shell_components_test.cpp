// The initializer silences the log and reports every return to the app; the event-system
// initializer sets the drag threshold in inches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/shell/components/event_system_initializer.h"
#include "base/shell/components/initializer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/services.h"
#include "engine/ui/event_system.h"
#include "engine_test/headless_engine.h"

namespace {

// Stands in for the analytics service and writes each event into a list owned by the test.
// Services takes ownership of this object, so the test keeps the list and not the service.
class RecordingAnalytics : public engine::AnalyticsService {
public:
    // Keeps a reference, so the list must outlive every LogEvent call.
    explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
    bool LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters) override {
        // Stores the name and the number of parameters: an event without any ends in "/0".
        events_.push_back(std::string(name) + "/" + std::to_string(parameters.size()));
        return true;
    }
    void SetCollectionEnabled(bool) override {}
    bool collectionEnabled() const override { return true; }

private:
    std::vector<std::string>& events_;
};

class InitializerTest : public engine_test::EngineTest {
protected:
    // Initializer turns the log off for the whole process, so it is turned on again for the tests
    // that follow.
    void TearDown() override { engine::Log::SetEnabled(true); }
};

TEST_F(InitializerTest, TheLogGoesQuietAtCreation) {
    engine::GameObject::Create("Initializer").AddComponent<Initializer>();
    EXPECT_FALSE(engine::Log::IsEnabled());
}

TEST_F(InitializerTest, EveryReturnToTheAppIsReportedAlsoWithoutAScreenStack) {
    std::vector<std::string> events;
    engine::Services::Get().SetAnalytics(std::make_unique<RecordingAnalytics>(events));
    auto& initializer = engine::GameObject::Create("Initializer").AddComponent<Initializer>();
    // Gaining, losing and regaining focus must give two events: the loss is not reported, and
    // neither is the creation. No screen stack is set up here, so reporting must not depend on
    // one.
    initializer.OnApplicationFocus(true);
    initializer.OnApplicationFocus(false);
    initializer.OnApplicationFocus(true);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(engine::AnalyticsNames::EventAppOpen) + "/0",
                                                std::string(engine::AnalyticsNames::EventAppOpen) + "/0"}));
}

// Needs no engine, because the threshold is worked out from the density and the inches field
// alone. The default comes to 0.035 inches: 400 * 0.035 = 14.
TEST(EventSystemInitializer, TheDragThresholdIsAFixedDistanceWithAMinimum) {
    EventSystemInitializer initializer;
    EXPECT_EQ(initializer.DragThresholdForDpi(400.0f), 14);
    EXPECT_EQ(initializer.DragThresholdForDpi(100.0f), 5) << "3.5 rounds to 4, below the minimum";
    EXPECT_EQ(initializer.DragThresholdForDpi(0.0f), 5) << "an unknown density";
    // 1/32 is exact in binary, so 400 * 0.03125 is a true tie at 12.5 and shows the rounding rule.
    initializer.pixelDragThresholdInches = 0.03125f;
    EXPECT_EQ(initializer.DragThresholdForDpi(400.0f), 12) << "12.5 goes to the even neighbour";
}

TEST(EventSystemInitializer, CreationSetsTheEventSystemsThreshold) {
    engine_test::HeadlessEngine game;
    // Set before the component is added, since the threshold is worked out at creation.
    engine::Screen::SetDpi(400.0f);
    engine::GameObject::Create("EventSystem").AddComponent<EventSystemInitializer>();
    EXPECT_EQ(engine::ui::EventSystem::current().pixelDragThreshold, 14);
    // The density is static and would otherwise carry over into later tests.
    engine::Screen::Reset();
}

}  // namespace

#pragma once
// The game's one door to the analytics service. A sender names an event in the game's own words
// and passes its parameters; the names the service knows under a predefined name of its own are
// translated (analyticsMap), the values become one of the service's three kinds (64-bit integer,
// double, text), and nothing leaves while the player's privacy choice forbids analytics. An event
// with a value that has no such kind (a date, a list, nothing) is dropped whole, with an error in
// the log.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/analytics/analytics_service.h"

// The shared event and parameter names; each value is its own name unless written otherwise.
struct GlobalAnalytics {
    static constexpr std::string_view ParameterValue = "ParameterValue";
    static constexpr std::string_view ParameterItemId = "ParameterItemId";
    static constexpr std::string_view ParameterItemCategory = "ParameterItemCategory";
    static constexpr std::string_view ParameterSuccess = "ParameterSuccess";
    static constexpr std::string_view ParameterPrice = "ParameterPrice";
    static constexpr std::string_view ParameterCurrency = "ParameterCurrency";
    static constexpr std::string_view ParameterQuantity = "ParameterQuantity";
    static constexpr std::string_view ParameterItemName = "ParameterItemName";
    static constexpr std::string_view ParameterIndex = "ParameterIndex";
    static constexpr std::string_view ParameterItemVariant = "ParameterItemVariant";
    static constexpr std::string_view ParameterLevel = "ParameterLevel";
    static constexpr std::string_view ParameterLevelName = "ParameterLevelName";
    static constexpr std::string_view ParameterScore = "ParameterScore";
    static constexpr std::string_view ParameterCoins = "ParameterCoins";
    static constexpr std::string_view ParameterVirtualCurrencyName = "ParameterVirtualCurrencyName";
    static constexpr std::string_view ParameterContentType = "ParameterContentType";

    static constexpr std::string_view EventAddToCart = "EventAddToCart";
    static constexpr std::string_view EventRemoveFromCart = "EventRemoveFromCart";
    static constexpr std::string_view EventBeginCheckout = "EventBeginCheckout";
    static constexpr std::string_view EventLevelEnd = "EventLevelEnd";
    static constexpr std::string_view EventLevelStart = "EventLevelStart";
    static constexpr std::string_view EventPostScore = "EventPostScore";
    static constexpr std::string_view EventTutorialBegin = "EventTutorialBegin";
    static constexpr std::string_view EventTutorialComplete = "EventTutorialComplete";
    static constexpr std::string_view EventAppOpen = "EventAppOpen";
    static constexpr std::string_view EventSpendVirtualCurrency = "EventSpendVirtualCurrency";
    static constexpr std::string_view EventEarnVirtualCurrency = "EventEarnVirtualCurrency";
    static constexpr std::string_view EventShare = "EventShare";

    static constexpr std::string_view BonusPachinko = "BonusPachinko";
    static constexpr std::string_view NA = "<N/A>";
    static constexpr std::string_view PondEnclosurePrefix = "PondEnclosure";
};

class AmoebaAnalytics {
public:
    // A value as a sender may pass it. Only integers (16, 32 or 64 bits, signed or not), bools,
    // floating-point numbers and texts can be sent; the rest stands for what a sender might hand
    // over by mistake, and drops its event.
    using Date = std::chrono::system_clock::time_point;
    using List = std::vector<std::string>;
    using Value = std::variant<std::monostate, bool, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                               float, double, std::string, Date, List>;

    // The engine has no analytics of its own besides the game's service.
    static constexpr bool enableEngineAnalytics = false;
    // Set from the player's privacy choice: no event goes anywhere while it holds.
    static inline bool disableAllAnalytics = false;
    // Events reach the service only while analytics is allowed; the desktop's service is always
    // there.
    static bool enableAnalyticsService() { return !disableAllAnalytics; }

    // Sends the named event with its parameters (none for a null map). The result is the code of
    // an engine analytics that is switched off, whatever happened; no caller reads it.
    static int CustomEvent(std::string_view customEventName,
                           const std::map<std::string, engine::AnalyticsValue>* eventData = nullptr);
    static int CustomEvent(std::string_view customEventName, const std::map<std::string, Value>* eventData);
    // Follows the privacy manager's analytics gate: analytics off without it, and the analytics
    // service's own collection (which the shell's app-open event goes to directly) with it.
    static void EnableBasedOnPrivacySettings();
    // Asks the privacy manager whether the player's choice lets analytics collect; the privacy
    // manager sets it. Unset, analytics stays off.
    static inline bool (*privacyAllowsAnalytics)() = nullptr;

    // The game names the service knows by a predefined name of its own, in their order.
    static const std::vector<std::pair<std::string, std::string>>& analyticsMap();
    // The service's name for a game name, or the name itself.
    static std::string AnalyticsMapString(std::string_view value);
    // The service's kind of value, or none when the value has no such kind.
    static std::optional<engine::AnalyticsValue> ConvertValue(const Value& value);
    // Translates and converts the parameters and logs the event; false when a value could not be
    // converted (the event is then not sent) or the service refused it.
    static bool SendConverted(std::string_view eventName,
                              const std::vector<std::pair<std::string, Value>>& data);

    // The code the result of CustomEvent always carries.
    static constexpr int analyticsDisabledResult = 4;
};

// A scene's own analytics event: a name and named values set on the object.
class AmoebaAnalyticsEventTracker : public engine::Component {
public:
    std::string eventName;
    std::vector<std::pair<std::string, AmoebaAnalytics::Value>> parameters;
    // Sends the event as CustomEvent does; nothing at all when one value cannot be sent.
    void TriggerEvent();
};

// The older kind of scene tracker: it sends nothing and says which one to use.
class AmoebaAnalyticsTracker : public engine::Component {
public:
    std::string eventName;
    void TriggerEvent();
};

/*
 * Turns the game's events into calls on the analytics service. CustomEvent and the event tracker
 * check the privacy switch first, then hand an ordered list of named values to SendConverted,
 * which translates names, converts values and logs the event. The switch is shared static state
 * that EnableBasedOnPrivacySettings writes. Failures end in the log and a false result inside
 * SendConverted, and CustomEvent does not pass that result on.
 */
#include "base/analytics/amoeba_analytics.h"

#include <exception>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

// Text for error messages only, never for sending. A date is shown as whole seconds since the
// clock's epoch, a list only by its size (three entries give "list of 3"), and a bool as 1 or 0.
std::string Describe(const AmoebaAnalytics::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, AmoebaAnalytics::Date>)
                return std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(v.time_since_epoch()).count());
            else if constexpr (std::is_same_v<T, AmoebaAnalytics::List>)
                return "list of " + std::to_string(v.size());
            else
                return std::to_string(v);
        },
        value);
}

std::string TypeName(const AmoebaAnalytics::Value& value) {
    // Indexed by the variant's position, so the names must stay in the order of the alternatives
    // in Value. A new alternative needs its name at the same place here; otherwise later types are
    // misnamed or the index runs past the end.
    static const char* const names[] = {"null",   "bool",   "Int16",  "UInt16", "Int32",    "UInt32", "Int64",
                                        "UInt64", "Single", "Double", "String", "DateTime", "List"};
    return names[value.index()];
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& AmoebaAnalytics::analyticsMap() {
    using N = engine::AnalyticsNames;
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid between calls. A name without an entry, such as ParameterCoins, goes out unchanged.
    static const std::vector<std::pair<std::string, std::string>> map = [] {
        std::vector<std::pair<std::string, std::string>> entries;
        auto add = [&](std::string_view game, std::string_view service) {
            entries.emplace_back(std::string(game), std::string(service));
        };
        add(GlobalAnalytics::ParameterValue, N::ParameterValue);
        add(GlobalAnalytics::ParameterItemId, N::ParameterItemId);
        add(GlobalAnalytics::ParameterItemCategory, N::ParameterItemCategory);
        add(GlobalAnalytics::ParameterSuccess, N::ParameterSuccess);
        add(GlobalAnalytics::ParameterPrice, N::ParameterPrice);
        add(GlobalAnalytics::ParameterCurrency, N::ParameterCurrency);
        add(GlobalAnalytics::ParameterQuantity, N::ParameterQuantity);
        add(GlobalAnalytics::ParameterItemName, N::ParameterItemName);
        add(GlobalAnalytics::ParameterIndex, N::ParameterIndex);
        add(GlobalAnalytics::ParameterItemVariant, N::ParameterItemVariant);
        add(GlobalAnalytics::ParameterLevel, N::ParameterLevel);
        add(GlobalAnalytics::ParameterLevelName, N::ParameterLevelName);
        add(GlobalAnalytics::ParameterScore, N::ParameterScore);
        add(GlobalAnalytics::ParameterVirtualCurrencyName, N::ParameterVirtualCurrencyName);
        add(GlobalAnalytics::ParameterContentType, N::ParameterContentType);
        add(GlobalAnalytics::EventAddToCart, N::EventAddToCart);
        add(GlobalAnalytics::EventRemoveFromCart, N::EventRemoveFromCart);
        add(GlobalAnalytics::EventBeginCheckout, N::EventBeginCheckout);
        add(GlobalAnalytics::EventLevelEnd, N::EventLevelEnd);
        add(GlobalAnalytics::EventLevelStart, N::EventLevelStart);
        add(GlobalAnalytics::EventPostScore, N::EventPostScore);
        add(GlobalAnalytics::EventTutorialBegin, N::EventTutorialBegin);
        add(GlobalAnalytics::EventTutorialComplete, N::EventTutorialComplete);
        add(GlobalAnalytics::EventAppOpen, N::EventAppOpen);
        add(GlobalAnalytics::EventSpendVirtualCurrency, N::EventSpendVirtualCurrency);
        add(GlobalAnalytics::EventEarnVirtualCurrency, N::EventEarnVirtualCurrency);
        add(GlobalAnalytics::EventShare, N::EventShare);
        return entries;
    }();
    return map;
}

// The match is exact and case-sensitive. Event names and parameter keys go through the same table,
// so a parameter key equal to a listed event name would be translated too.
std::string AmoebaAnalytics::AnalyticsMapString(std::string_view value) {
    for (const auto& [game, service] : analyticsMap())
        if (game == value) return service;
    return std::string(value);
}

// Picks the service's kind by the type held: true becomes the integer 1, an int16_t 7 becomes a
// 64-bit 7, and a float widens to double. The largest uint64_t arrives as -1, since its bits are
// kept. The final branch catches the empty value, dates and lists.
std::optional<engine::AnalyticsValue> AmoebaAnalytics::ConvertValue(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::optional<engine::AnalyticsValue> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return engine::AnalyticsValue(int64_t(v ? 1 : 0));
            else if constexpr (std::is_integral_v<T>)
                return engine::AnalyticsValue(
                    static_cast<int64_t>(v));  // an unsigned 64-bit value keeps its bits
            else if constexpr (std::is_floating_point_v<T>)
                return engine::AnalyticsValue(double(v));
            else if constexpr (std::is_same_v<T, std::string>)
                return engine::AnalyticsValue(v);
            else
                return std::nullopt;
        },
        value);
}

// Does not look at the privacy switch itself, so every caller has to check enableAnalyticsService
// first. The parameters keep the order of the data, and repeated keys are passed on as they are.
bool AmoebaAnalytics::SendConverted(std::string_view eventName,
                                    const std::vector<std::pair<std::string, Value>>& data) {
    const std::string name = AnalyticsMapString(eventName);
    std::vector<engine::AnalyticsParameter> parameters;
    parameters.reserve(data.size());
    for (const auto& [key, value] : data) {
        // Stays empty when the conversion throws, so an exception is logged and then takes the
        // same exit as an unsupported value, which logs a second line naming the event and the
        // type.
        std::optional<engine::AnalyticsValue> converted;
        try {
            converted = ConvertValue(value);
        } catch (const std::exception& exception) {
            engine::Log::Error("Exception converting analytics value. key=" + key +
                               " value=" + Describe(value) + " exception=" + exception.what());
        }
        if (!converted) {
            engine::Log::Error("Could not convert analytics value. event=" + std::string(eventName) +
                               " key=" + key + " value=" + Describe(value) + " type=" + TypeName(value));
            // Returning here, before LogEvent is reached, is what keeps an event from going out
            // with only part of its parameters.
            return false;
        }
        parameters.push_back({AnalyticsMapString(key), std::move(*converted)});
    }
    // An exception from the service is logged and reported as false, so a failure to log does not
    // reach the game code that sent the event.
    try {
        return engine::Services::Get().analytics().LogEvent(name, parameters);
    } catch (const std::exception& exception) {
        engine::Log::Error(std::string("AmoebaAnalytics: exception logging an event: ") + exception.what());
    }
    return false;
}

int AmoebaAnalytics::CustomEvent(std::string_view customEventName,
                                 const std::map<std::string, engine::AnalyticsValue>* eventData) {
    if (!enableAnalyticsService()) return analyticsDisabledResult;
    // With a null map the list stays empty and the event is still sent, without parameters.
    // Otherwise the parameters follow the map's key order.
    std::vector<std::pair<std::string, Value>> data;
    if (eventData)
        for (const auto& [key, value] : *eventData)
            data.emplace_back(key, std::visit([](const auto& v) { return Value(v); }, value));
    SendConverted(customEventName, data);
    return analyticsDisabledResult;
}

int AmoebaAnalytics::CustomEvent(std::string_view customEventName,
                                 const std::map<std::string, Value>* eventData) {
    if (!enableAnalyticsService()) return analyticsDisabledResult;
    std::vector<std::pair<std::string, Value>> data;
    // The map already holds Value, so its pairs are copied straight into the list, sorted by key.
    if (eventData) data.assign(eventData->begin(), eventData->end());
    SendConverted(customEventName, data);
    return analyticsDisabledResult;
}

void AmoebaAnalytics::EnableBasedOnPrivacySettings() {
    // A missing callback counts as a refusal, and the null test must come first because calling a
    // null function pointer is undefined. The answer is stored rather than asked again for each
    // event, so a changed choice takes effect only when this runs again.
    const bool allowed = privacyAllowsAnalytics && privacyAllowsAnalytics();
    disableAllAnalytics = !allowed;
    // The desktop's analytics service stands where the platform's would: its collection follows.
    engine::Services::Get().analytics().SetCollectionEnabled(allowed);
}

void AmoebaAnalyticsEventTracker::TriggerEvent() {
    // The gate is checked here because this path goes straight to SendConverted and bypasses
    // CustomEvent. Unlike the map overloads, the parameters go out in the order they were listed
    // on the object.
    if (!AmoebaAnalytics::enableAnalyticsService()) return;
    AmoebaAnalytics::SendConverted(eventName, parameters);
}

void AmoebaAnalyticsTracker::TriggerEvent() {
    // The event name in the message helps find the object that still carries this tracker.
    engine::Log::Error(
        "AmoebaAnalyticsTracker should not be used. Use AmoebaAnalyticsEventTracker instead. eventName=" +
        eventName);
}

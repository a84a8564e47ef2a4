/*
 * Gives callers one way to report what happened: build a list of parameters, choose a name and
 * hand both to LogEvent in a single call. The interface holds no state, so an implementation keeps
 * the collection switch itself and decides where events go. The predefined names are plain
 * constants; nothing here ties an event to them or checks which parameters go with it.
 */
#pragma once
// The analytics service: named events with parameters of three kinds (64-bit integer, double,
// text), a collection switch, and the service's own predefined event and parameter names.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int64_t, double, std::string>;

// The name is an owning string, and a string_view does not convert to one by itself, so a
// predefined name is passed as std::string(AnalyticsNames::ParameterLevel).
struct AnalyticsParameter {
    std::string name;
    // The kind held here decides how the value is recorded. Give integers as int64_t, such as
    // int64_t{3}: depending on the standard library, a plain 3 may be ambiguous between the
    // integer and the double.
    AnalyticsValue value;
};

// The service's predefined names.
struct AnalyticsNames {
    // These views point at string literals, so they stay valid for the whole run. The text itself
    // ends up in the records, so changing it separates new events from those already logged.
    static constexpr std::string_view EventAddToCart = "add_to_cart";
    static constexpr std::string_view EventRemoveFromCart = "remove_from_cart";
    static constexpr std::string_view EventBeginCheckout = "begin_checkout";
    static constexpr std::string_view EventLevelEnd = "level_end";
    static constexpr std::string_view EventLevelStart = "level_start";
    static constexpr std::string_view EventPostScore = "post_score";
    static constexpr std::string_view EventTutorialBegin = "tutorial_begin";
    static constexpr std::string_view EventTutorialComplete = "tutorial_complete";
    static constexpr std::string_view EventAppOpen = "app_open";
    static constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr std::string_view EventShare = "share";

    static constexpr std::string_view ParameterValue = "value";
    static constexpr std::string_view ParameterItemId = "item_id";
    static constexpr std::string_view ParameterItemCategory = "item_category";
    static constexpr std::string_view ParameterSuccess = "success";
    static constexpr std::string_view ParameterPrice = "price";
    static constexpr std::string_view ParameterCurrency = "currency";
    static constexpr std::string_view ParameterQuantity = "quantity";
    static constexpr std::string_view ParameterItemName = "item_name";
    static constexpr std::string_view ParameterIndex = "index";
    static constexpr std::string_view ParameterItemVariant = "item_variant";
    static constexpr std::string_view ParameterLevel = "level";
    static constexpr std::string_view ParameterLevelName = "level_name";
    static constexpr std::string_view ParameterScore = "score";
    static constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr std::string_view ParameterContentType = "content_type";
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Dropped while collection is off. False when the event could not be recorded.
    virtual bool LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool collectionEnabled() const = 0;
};

}  // namespace engine

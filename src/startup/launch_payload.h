#pragma once
// The launch payload of a reminder notification: items key "=" value joined by ";", naming the
// screen to open first and the enclosure to show there. Reminders write it (MakeEnclosurePayload)
// and the start-up reads it back (Process).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/guid.h"

struct PayloadStrings {
    static constexpr std::string_view ItemSeparator = ";";
    static constexpr std::string_view EqualsSymbol = "=";
};

struct NotificationLaunchKeys {
    static constexpr std::string_view Screen = "screen";
    static constexpr std::string_view EnclosureGUID = "enclosure";
};

struct NotificationLaunchScreens {
    static constexpr std::string_view HomeScreen = "homescreen";
    static constexpr std::string_view Playground = "playground";
    static constexpr std::string_view Pond = "pond";
};

class LaunchPayload {
public:
    std::string firstScreen;               // "" when the payload named none
    engine::Guid firstEnclosureToDisplay;  // empty when none

    // Fills the fields from `payload`; nothing for a missing or empty payload. Bad items and keys
    // are logged one by one and what parsed stays; later items overwrite earlier ones.
    void Process(const std::optional<std::string>& payload);

    // "screen=playground;enclosure=<guid>": opens that enclosure's playground.
    static std::string MakeEnclosurePayload(const engine::Guid& enclosure);
};

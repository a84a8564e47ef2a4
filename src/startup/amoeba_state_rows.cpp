#include "startup/amoeba_state_rows.h"

#include <string_view>

#include "shell/managers/asset_manager.h"

std::vector<UiLinks::StateRow> AmoebaStateRows::StateInfo() {
    using Level = UiLinks::DetailLevel;
    struct Entry {
        std::string_view key, title, icon;
        Level level;
    };
    static constexpr Entry table[] = {
        {"moo", "Mood", "health-mood", Level::Low},     {"hun", "Hunger", "health-hunger", Level::Low},
        {"str", "Stress", "health-stress", Level::Low}, {"bor", "Boredom", "health-boredom", Level::Low},
        {"int", "Intelligence", "", Level::High},       {"cur", "Curiosity", "", Level::High},
        {"phy", "PhysicalAbility", "", Level::High},    {"fri", "Friendliness", "", Level::High},
        {"cre", "Creativity", "", Level::High},         {"drt", "Dirtiness", "", Level::NeverShow},
    };
    const AssetManager* assets = AssetManager::Manager();
    std::vector<UiLinks::StateRow> rows;
    for (const Entry& e : table) {
        UiLinks::StateRow row;
        row.key = std::string(e.key);
        row.title = std::string(e.title);
        row.detailLevel = e.level;
        if (assets && !e.icon.empty()) row.icon = assets->GetHealthIcon(e.icon);
        rows.push_back(std::move(row));
    }
    return rows;
}

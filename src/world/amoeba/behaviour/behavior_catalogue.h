#pragma once
// The catalogue of behaviours that every amoeba's manager builds, in the order of the choice.
// Each row names a behaviour, the lists it is filed under and how to make it. Behaviours of the
// higher layers (the playground's items, toys, activities, eggs and nests, food and hygiene,
// visitors) register their class into their row at program start; until a row is registered it
// makes an unbuilt behaviour: the display name, weight 0, ending as soon as it begins.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/behaviour/behavior_manager.h"

// A row that no layer has registered yet.
class UnbuiltBehavior : public BaseBehavior {
public:
    UnbuiltBehavior(BehaviorManager& manager, std::string name) : BaseBehavior(manager) {
        SetBehaviorName(std::move(name));
    }
    float GetSelectionWeight() override { return 0; }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> sessionInfo) override {
        BaseBehavior::BeginBehavior(std::move(sessionInfo));
        EndBehavior();
    }
};

class BehaviorCatalogue {
public:
    using Factory = std::function<std::unique_ptr<BaseBehavior>(BehaviorManager&)>;
    struct Row {
        std::string displayName;
        std::vector<BehaviorManager::BehaviorTypes> lists;
        Factory factory;
    };

    // The rows of an ordinary amoeba, and of a feeding-only one.
    static const std::vector<Row>& Rows();
    static const std::vector<Row>& FeedingOnlyRows();

    // Puts class T into the row of that display name; false when no row has it.
    template <class T>
    static bool Register(std::string_view displayName) {
        return SetFactory(displayName, [](BehaviorManager& m) { return std::make_unique<T>(m); });
    }
    static bool SetFactory(std::string_view displayName, Factory factory);
    // Every row back to its first form (tests).
    static void Reset();
};

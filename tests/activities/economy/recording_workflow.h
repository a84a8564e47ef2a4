#pragma once
// A purchase's answers as the store's screens would hear them: one line per answer, and the
// bought instance.

#include <string>
#include <vector>

#include "activities/economy/inventory_manager.h"

class RecordingWorkflow : public InventoryManager::BuyItemWorkflow {
public:
    void BuyItemSucceeded(InventoryItem& item, InventoryManager::Instance instance,
                          const std::string& message) override {
        answers.push_back("succeeded " + item.sku + ": " + message);
        bought = std::move(instance);
    }
    void BuyItemFailed(InventoryItem& item, const std::string& reason) override {
        answers.push_back("failed " + item.sku + ": " + reason);
    }
    void BuyItemCancelledByUser(InventoryItem& item) override { answers.push_back("cancelled " + item.sku); }
    std::vector<std::string> answers;
    InventoryManager::Instance bought;
};

#pragma once
// The enclosure's scheduler of daily events and visitors. This is the minimal form the playground
// needs (begin once the enclosure is loaded, and the count of distinct play days); the daily event
// scheduler replaces it in place.

#include "engine/core/component.h"

class EnclosureEventManager : public engine::Component {
public:
    int currentUniqueDay() const { return currentUniqueDay_; }
    void BeginManager() {}

private:
    int currentUniqueDay_ = 0;
};

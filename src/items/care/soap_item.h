#pragma once
// A bar of soap: a ball the player drags over an amoeba to wash it.
//
// Minimal form: only the type, so that the ball chase counts soap among its balls. The hygiene work replaces
// it in place.

#include "playground/ball_items.h"

class SoapItem : public BallItem {
public:
    SoapItem() = default;
    SoapItem(const SoapItem&) = default;
};

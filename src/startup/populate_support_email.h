#pragma once
// Shows the support address on the text of its own object, through `format` ("{0}" is the
// address), and keeps it current; the text is only written when it changes.

#include <string>

#include "engine/core/component.h"

class PopulateSupportEmail : public engine::Component {
public:
    std::string format = "{0}";
    std::string lastString;

    void Awake() override;
    void Update() override;

private:
    void Refresh(bool force);
};

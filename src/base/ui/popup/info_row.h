#pragma once
// A row of a popup: columns side by side (a horizontal layout group on its template).

#include <string>

#include "base/ui/popup/info_popup_element.h"

class InfoColumn;

class InfoRow : public InfoPopupElement {
public:
    std::string columnPrefab;            // children stacked from top to bottom
    std::string horizontalColumnPrefab;  // children side by side

    InfoColumn* AddColumn();
    InfoColumn* AddHorizontalColumn();
    void Preload() override;
};

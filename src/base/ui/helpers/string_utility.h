#pragma once
// Joins names into one English phrase for the amoeba status texts: "A", "A & B", "A, B & C".

#include <string>
#include <vector>

class StringUtility {
public:
    // Items are neither trimmed nor checked; there is no comma before the " & ".
    static std::string MakeListString(const std::vector<std::string>& strings);
};

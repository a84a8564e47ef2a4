#pragma once
// The marker that a user folder belongs to a valid account; only its presence is tested.

#include <cstdint>
#include <string_view>

struct AccountValidInfo {
    static constexpr std::string_view RecordClassName = "AmoebaFile+AccountValidInfo";

    int32_t versionCode = 1;
    bool validAccount = true;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("validAccount", validAccount);
    }
};

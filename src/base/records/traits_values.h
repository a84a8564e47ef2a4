#pragma once
// An amoeba's name and date of birth; saved per amoeba as traits.dat.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

struct TraitsValues {
    static constexpr std::string_view RecordClassName = "AmoebaTraits+TraitsValues";

    int32_t versionCode = 1;
    std::string name;
    engine::DateTime dateOfBirth = engine::DateTime::Now();  // until the body sets the real one
    float realWorldMass = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("name", name);
        v.Field("dateOfBirth", dateOfBirth);
        v.Field("realWorldMass", realWorldMass);
    }
};

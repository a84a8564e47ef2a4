#pragma once
// The microscope mode's saved records: one colony per microscope toy ("microscopes"/{toy}/
// "microscope.dat") and one file per microbe of it ("microbe-{guid}.dat" beside it, kept on this
// device). The read-back fixes are applied by the loaders in AmoebaFile.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/geometry/float4.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/render/color.h"

struct MicroscopeData {
    static constexpr std::string_view RecordClassName = "MicroscopeScreen+MicroscopeData";

    int32_t versionCode = 1;
    engine::DateTime creationDate;
    engine::Guid microscopeGUID;
    engine::DateTime lastVisitTime;
    int64_t score = 0;
    int32_t hatchTutorialCount = 0;
    int32_t unhealthyTutorialCount = 0;
    int32_t deadTutorialCount = 0;
    int32_t babyTutorialCount = 0;
    int32_t microbeSuckerTutorialCount = 0;
    int32_t colonyHealthTutorialCount = 0;
    bool hasShownStartupTutorial = false;

    MicroscopeData() = default;
    // A new colony of that microscope, made now.
    explicit MicroscopeData(const engine::Guid& microscope)
        : creationDate(engine::DateTime::Now()), microscopeGUID(microscope), lastVisitTime(creationDate) {}

    // A zero last visit becomes now; negative counts and a negative score become 0.
    void FixAfterLoad() {
        if (lastVisitTime == engine::DateTime::MinValue()) lastVisitTime = engine::DateTime::Now();
        for (int32_t* count : {&hatchTutorialCount, &unhealthyTutorialCount, &deadTutorialCount,
                               &babyTutorialCount, &microbeSuckerTutorialCount, &colonyHealthTutorialCount})
            *count = std::max(*count, 0);
        score = std::max<int64_t>(score, 0);
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("creationDate", creationDate);
        v.Field("microscopeGUID", microscopeGUID);
        v.Field("lastVisitTime", lastVisitTime);
        v.Field("score", score);
        v.Field("hatchTutorialCount", hatchTutorialCount);
        v.Field("unhealthyTutorialCount", unhealthyTutorialCount);
        v.Field("deadTutorialCount", deadTutorialCount);
        v.Field("babyTutorialCount", babyTutorialCount);
        v.Field("microbeSuckerTutorialCount", microbeSuckerTutorialCount);
        v.Field("colonyHealthTutorialCount", colonyHealthTutorialCount);
        v.Field("hasShownStartupTutorial", hasShownStartupTutorial);
    }
};

struct MicrobeData {
    static constexpr std::string_view RecordClassName = "Microbe+MicrobeData";
    static constexpr float maxHealth = 1.1f;
    static constexpr float newbornHealth = 0.75f;

    int32_t versionCode = 0;
    engine::Guid microbeGuid;
    float health = newbornHealth;
    engine::DateTime lastFoodTime;
    engine::DateTime dateOfBirth = engine::DateTime::MaxValue();
    bool hasHatched = false;
    bool isDead = false;
    float growthSpeed = 0;
    float growthProgress = 0;
    float lifeSpan = 0;
    float maxScaleTarget = 1;
    std::string configString;
    std::string microbeType;
    Float4 _bodyColor{1, 1, 1, 1};
    // Not stored: the colour in use, copied to and from _bodyColor around a save and a load.
    engine::Color bodyColor = engine::Color::white();

    // A new microbe's record: a new GUID, last fed now.
    static MicrobeData New() {
        MicrobeData data;
        data.microbeGuid = engine::Guid::NewGuid();
        data.lastFoodTime = engine::DateTime::Now();
        return data;
    }

    void PrepareForSave() { _bodyColor = Float4(bodyColor); }
    void FixAfterLoad() {
        bodyColor = engine::Color(_bodyColor);
        health = std::clamp(health, 0.0f, maxHealth);
        growthSpeed = std::max(growthSpeed, 0.0f);
        growthProgress = std::max(growthProgress, 0.0f);
        lifeSpan = std::max(lifeSpan, 0.0f);
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("microbeGuid", microbeGuid);
        v.Field("health", health);
        v.Field("lastFoodTime", lastFoodTime);
        v.Field("dateOfBirth", dateOfBirth);
        v.Field("hasHatched", hasHatched);
        v.Field("isDead", isDead);
        v.Field("growthSpeed", growthSpeed);
        v.Field("growthProgress", growthProgress);
        v.Field("lifeSpan", lifeSpan);
        v.Field("maxScaleTarget", maxScaleTarget);
        v.Field("configString", configString);
        v.Field("microbeType", microbeType);
        v.Field("_bodyColor", _bodyColor);
    }
};

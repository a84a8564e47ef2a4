#pragma once
// The saved way of turning of a rotating cube or gate: which of the four motor settings a tap last
// chose. Each toy class has a record class and a way-of-turning enumeration of its own, with the
// same members. Saved as the placed item's state record, on this device only.

#include <cstdint>
#include <string_view>

namespace RotatingToyRecord {

inline constexpr int32_t rotateTypeCount = 4;

// The signed remainder of (value + 1) by the number of ways of turning, computed wide so that a
// damaged value at the integer limit does not overflow.
template <class RotateType>
RotateType Advanced(RotateType type) {
    return RotateType(int32_t((int64_t(type) + 1) % rotateTypeCount));
}

}  // namespace RotatingToyRecord

// Any value outside 0 to 3 stops the motor.
enum class RotatingCubeRotateType : int32_t {
    SlowClockwise = 0,
    FastClockwise = 1,
    SlowCounterClockwise = 2,
    FastCounterClockwise = 3
};
enum class RotatingGateRotateType : int32_t {
    SlowClockwise = 0,
    FastClockwise = 1,
    SlowCounterClockwise = 2,
    FastCounterClockwise = 3
};

inline std::string_view RecordEnumName(RotatingCubeRotateType) {
    return "RotatingCubeItem+RotateType";
}
inline std::string_view RecordEnumName(RotatingGateRotateType) {
    return "RotatingGateItem+RotateType";
}

template <class RotateTypeT, const std::string_view& className>
struct RotatingToyStateInfo {
    using RotateType = RotateTypeT;
    static constexpr std::string_view RecordClassName = className;

    int32_t versionCode = 1;
    RotateType rotateType = RotateType::SlowClockwise;

    void AdvanceRotateType() { rotateType = RotatingToyRecord::Advanced(rotateType); }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("rotateType", rotateType);
    }
};

namespace RotatingToyRecord {
inline constexpr std::string_view cubeClassName = "RotatingCubeItem+StateInfo";
inline constexpr std::string_view gateClassName = "RotatingGateItem+StateInfo";
}  // namespace RotatingToyRecord

using RotatingCubeStateInfo = RotatingToyStateInfo<RotatingCubeRotateType, RotatingToyRecord::cubeClassName>;
using RotatingGateStateInfo = RotatingToyStateInfo<RotatingGateRotateType, RotatingToyRecord::gateClassName>;

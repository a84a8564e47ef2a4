#pragma once
// The records in which the amoeba maker plans a body before its objects exist: one per body
// sphere (ring order, head first), one per anchor, one per eye and one per anchor-to-sphere
// spring. Positions and rotations are in the local space of the amoeba root. A record keeps the
// component it made, so that later passes reuse the object instead of making a new one.

#include <list>
#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/color.h"

class AmoebaSphere;
class AmoebaAnchor;
class EyeScript;
struct AmoebaAnchorInfo;
struct AmoebaSphereInfo;

struct AmoebaAnchorToSphereJointInfo {
    float distance = 0;
    engine::Vector3 amoebaSphereAnchorPosition{0.0f};
    engine::Vector3 amoebaAnchorAnchorPosition{0.0f};
    float frequency = 0;
    float dampingRatio = 0;
    std::shared_ptr<AmoebaAnchorInfo> owningAnchor;
    std::shared_ptr<AmoebaSphereInfo> targetSphere;  // never set or read
    engine::Ref<engine::SpringJoint2D> springJoint;
};

struct AmoebaSphereInfo {
    std::string name;
    float radius = 0;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 initialPositionDuringGameplay{0.0f};
    bool useInitialPositionDuringGameplay = false;
    float initialScaleMultiplierDuringGameplay = 1;
    engine::Quaternion initialRotationDuringGameplay{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 selfDistanceAnchorPosition{0.0f};
    engine::Vector3 connectedDistanceAnchorPosition{0.0f};
    float distanceJointDistance = 0;
    float growthDistRadiusFrac = 0;
    float growthScale = 0;
    int maxGrowthDepth = 0;
    bool grower = false;
    engine::DateTime appendageCreationDate;
    bool isHead = false, isTail = false;
    int numberOfSpheresToHead = 0, numberOfSpheresToTail = 0;
    bool cannotGrow = false;
    std::shared_ptr<AmoebaAnchorToSphereJointInfo> anchorToSphereJoint;
    float order = 0;
    engine::DateTime creationDate;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<AmoebaSphere> amoebaSphere;
    engine::Ref<engine::DistanceJoint2D> distanceJointToNextSphere;
};

struct AmoebaAnchorInfo {
    std::string name;
    float radius = 0;
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<AmoebaAnchorInfo> nextInfo;
    engine::Vector3 initialPositionDuringGameplay{0.0f};
    bool useInitialPositionDuringGameplay = false;
    engine::Quaternion initialRotationDuringGameplay{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 selfFixedAnchorPosition{0.0f};
    engine::Vector3 connectedFixedAnchorPosition{0.0f};
    float fixedJointFrequency = 0;
    float fixedJointDampingRatio = 0;
    bool scaleFixedJointPositions = false;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::FixedJoint2D> fixedJointToNextAnchor;
    engine::Ref<AmoebaAnchor> amoebaAnchor;
    engine::DateTime creationDate;

    // The joint points between this anchor and the next, each in its own anchor's scaled space;
    // a radius override of 0 or more replaces that anchor's radius.
    void GetAnchorPositions(engine::Vector3& localCurPos, engine::Vector3& localNextPos,
                            float overrideCurRadius, float overrideNextRadius) const;
};

struct AmoebaEyeInfo {
    std::string name;  // never set
    engine::Vector3 position{0.0f};
    float radius = 0;
    bool isLeftEye = false;
    float eyelidDarknessFactor = 0;
    engine::Color pupilColor{0, 0, 0, 1};
    float pupilRadius = 0;
    float minEyeOpenDuration = 0, maxEyeOpenDuration = 0;
    engine::Ref<engine::FixedJoint2D> fixedJoint;  // never set
    engine::Ref<engine::Rigidbody2D> rb;           // never set
    engine::Ref<EyeScript> eyeScript;
};

using AmoebaSphereInfoList = std::list<std::shared_ptr<AmoebaSphereInfo>>;

// A pending insertion of a new sphere record directly after a node of the record list.
struct AddAfterInfo {
    AddAfterInfo(AmoebaSphereInfoList::iterator afterNodeValue, std::shared_ptr<AmoebaSphereInfo> infoValue)
        : afterNode(afterNodeValue), info(std::move(infoValue)) {}
    AmoebaSphereInfoList::iterator afterNode;
    std::shared_ptr<AmoebaSphereInfo> info;
};

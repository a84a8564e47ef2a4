#pragma once
// What the amoeba body asks of the layers above it (analytics, clothes, the snapshot records of
// the media), filled at program start; an empty entry means that part is absent and the body
// carries on without it. Tests install their own.

#include <functional>
#include <memory>
#include <string_view>

class AmoebaMaker;
class ClothesAccessory;
struct SnapshotsData;

namespace engine {
class GameObject;
}

// The amoeba's snapshot records, made with its maker (the media's AmoebaSnapshots).
class AmoebaSnapshotsHolder {
public:
    virtual ~AmoebaSnapshotsHolder() = default;
    virtual void LoadValuesForAmoeba(AmoebaMaker& amoeba) = 0;
    virtual void InitializeValuesForAmoeba(AmoebaMaker& amoeba) = 0;
    // The record as it is saved with the whole amoeba; null when there is none.
    virtual const SnapshotsData* Data() const { return nullptr; }
};

struct BodyLinks {
    // AmoebaAnalytics.CustomEvent with the one parameter "ParameterQuantity".
    static inline std::function<void(std::string_view eventName, int quantity)> customEvent;
    // A new snapshot-record holder for the amoeba.
    static inline std::function<std::unique_ptr<AmoebaSnapshotsHolder>(AmoebaMaker& amoeba)> makeSnapshots;
    // Loads the clothes the amoeba wears, when the clothes manager exists.
    static inline std::function<void(AmoebaMaker& amoeba)> loadWornClothes;
    // Adds the clothes' accessory item to the object (the clothes' ClothesAccessoryItem).
    static inline std::function<ClothesAccessory*(engine::GameObject& object)> addClothesAccessory;

    static void Clear() {
        customEvent = {};
        makeSnapshots = {};
        loadWornClothes = {};
        addClothesAccessory = {};
    }
};

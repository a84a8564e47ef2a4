#pragma once
// One visible unit of nest material (its sprite and collider come from its template), known by
// its unitID. Loose pieces show one; a nest is made of up to five.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "world/amoeba/body/amoeba_object.h"

class NestMaterialUnit : public AmoebaObject {
public:
    NestMaterialUnit() = default;
    NestMaterialUnit(const NestMaterialUnit&) = default;

    // The kind of material; written into nest records, so it may hold neither "," nor ";".
    std::string unitID;
    engine::Ref<engine::Collider2D> collider;

    static bool IsValidUnitID(std::string_view id) {
        return !id.empty() && id.find(',') == std::string_view::npos &&
               id.find(';') == std::string_view::npos;
    }

    void Awake() override { collider = GetComponent<engine::Collider2D>(); }
};

// The unit templates, by unitID: "nestunit_" + id names the engine template.
namespace NestMaterialUnits {
// Registers the template of a unit kind; an id holding "," or ";" (or empty) is refused and
// logged, since nest records could not be read back.
bool Register(const std::string& unitID, std::function<void(engine::GameObject&)> build);
bool Has(std::string_view unitID);
std::string TemplateName(std::string_view unitID);
// A new unit of that kind under `parent`; null (logged by the engine) when unknown.
NestMaterialUnit* Create(std::string_view unitID, engine::Transform* parent);
}  // namespace NestMaterialUnits

/*
 * Keeps the unit kinds as engine templates under a prefixed name: Register stores a build
 * function, and Create instantiates it under a parent, switches it on and hands back its unit
 * component. IDs pass the same validity test on registration and on lookup.
 */
#include "world/care/nest_material_unit.h"

#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"

namespace NestMaterialUnits {

std::string TemplateName(std::string_view unitID) {
    return "nestunit_" + std::string(unitID);
}

bool Register(const std::string& unitID, std::function<void(engine::GameObject&)> build) {
    if (!NestMaterialUnit::IsValidUnitID(unitID)) {
        engine::Log::Error("Nest material unit ID may not be empty or hold ',' or ';': \"" + unitID + "\"");
        return false;
    }
    engine::Templates::Register(TemplateName(unitID), [unitID, build](engine::GameObject& root) {
        if (build) build(root);
        // The build function may add its own unit component; one is added only if it did not. The
        // ID is written last, so it wins over whatever the build set.
        NestMaterialUnit* unit = root.GetComponent<NestMaterialUnit>();
        if (!unit) unit = &root.AddComponent<NestMaterialUnit>();
        unit->unitID = unitID;
    });
    return true;
}

bool Has(std::string_view unitID) {
    return NestMaterialUnit::IsValidUnitID(unitID) && engine::Templates::Has(TemplateName(unitID));
}

NestMaterialUnit* Create(std::string_view unitID, engine::Transform* parent) {
    if (!Has(unitID)) return nullptr;
    engine::GameObject* made = engine::Templates::Instantiate(TemplateName(unitID), parent);
    if (!made) return nullptr;
    made->SetActive(true);
    return made->GetComponent<NestMaterialUnit>();
}

}  // namespace NestMaterialUnits

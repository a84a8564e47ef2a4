/*
 * Holds the placement of an accessory as formula texts and compiles them for one wearer. Texts
 * come from JSON or from another placement, and the wearer and its head sphere are then handed to
 * the compiled formulas. Compiling happens at most once per setup, and a single bad formula makes
 * the whole placement invalid. The texts can be copied freely, while compiled formulas stay with
 * the placement that made them. The wearer should be set before compiling, though a later change
 * is passed on to existing formulas.
 */
#include "activities/clothes/clothes_info.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

// The three formula texts of a "pos", "size" or "rotation" array; a missing element is empty.
void ReadTriple(const nlohmann::json& data, const char* key, std::string& x, std::string& y, std::string& z) {
    // A missing key or a value that is no array leaves the three texts as they were, while a short
    // array empties the rest: "pos" with "1" and "2" sets x to "1", y to "2" and z to an empty
    // text.
    auto found = data.find(key);
    if (found == data.end() || !found->is_array()) return;
    std::string* targets[] = {&x, &y, &z};
    for (size_t i = 0; i < 3; ++i) {
        if (i >= found->size()) {
            *targets[i] = std::string();
            continue;
        }
        const nlohmann::json& element = (*found)[i];
        if (!element.is_string())
            throw std::runtime_error(std::string("\"") + key + "\" element " + std::to_string(i) +
                                     " is not a text");
        *targets[i] = element.get<std::string>();
    }
}

const char* YesNo(bool value) {
    return value ? "True" : "False";
}

}  // namespace

ClothesInfo::Positioning::Positioning(const Positioning& copy, AmoebaMaker* maker, bool setupAllFormulas) {
    CopyTextsAndFlags(copy);
    // Cleared because the source may already be compiled, and SetupAllFormulas would then return
    // without building anything here. The wearer is set next so that the new formulas receive it
    // and its head.
    _hasSetupFormulas = false;
    setAmoebaMaker(maker);
    if (setupAllFormulas) SetupAllFormulas();
}

// Takes texts and flags but neither compiled formulas nor a wearer. A copy meant to be evaluated
// is made with the constructor that takes a maker.
ClothesInfo::Positioning::Positioning(const Positioning& other) {
    CopyTextsAndFlags(other);
    _hasSetupFormulas = other._hasSetupFormulas;
}

ClothesInfo::Positioning& ClothesInfo::Positioning::operator=(const Positioning& other) {
    // Without this check, assigning a placement to itself would throw away its own formulas and
    // wearer.
    if (this == &other) return *this;
    for (auto* formula : Formulas()) formula->reset();
    CopyTextsAndFlags(other);
    _hasSetupFormulas = other._hasSetupFormulas;
    _amoebaMaker.reset();
    amoebaSphere.reset();
    return *this;
}

void ClothesInfo::Positioning::CopyTextsAndFlags(const Positioning& other) {
    positioningId = other.positioningId;
    equationSphere = other.equationSphere;
    equationX = other.equationX;
    equationY = other.equationY;
    equationZ = other.equationZ;
    equationSizeX = other.equationSizeX;
    equationSizeY = other.equationSizeY;
    equationSizeZ = other.equationSizeZ;
    equationRotationX = other.equationRotationX;
    equationRotationY = other.equationRotationY;
    equationRotationZ = other.equationRotationZ;
    _hasEquations = other._hasEquations;
    _isInvalidPositioning = other._isInvalidPositioning;
}

std::array<std::unique_ptr<StringToFormula>*, 9> ClothesInfo::Positioning::Formulas() {
    // The order is position, rotation, size. SetupAllFormulas pairs these with its texts by index,
    // so a change here must be made there and in the const version too.
    return {&formulaX,         &formulaY,     &formulaZ,     &formulaRotationX, &formulaRotationY,
            &formulaRotationZ, &formulaSizeX, &formulaSizeY, &formulaSizeZ};
}

std::array<const std::unique_ptr<StringToFormula>*, 9> ClothesInfo::Positioning::Formulas() const {
    return {&formulaX,         &formulaY,     &formulaZ,     &formulaRotationX, &formulaRotationY,
            &formulaRotationZ, &formulaSizeX, &formulaSizeY, &formulaSizeZ};
}

std::optional<std::string> ClothesInfo::Positioning::GetPositioningIdFromData(const nlohmann::json& data) {
    auto found = data.is_object() ? data.find("positioningId") : data.end();
    // The object test comes first because the iterator of anything else must not be read. An empty
    // id is returned as an empty text, not as nullopt.
    if (!data.is_object() || found == data.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Keys that are absent keep their earlier values, and so does the id when the new one is empty. A
// wrongly typed value ends the parse with false, but fields read before it keep their new texts.
bool ClothesInfo::Positioning::ParseData(const nlohmann::json& data, bool setupAllFormulas) {
    try {
        if (!data.is_object()) throw std::runtime_error("a placement is not an object");
        if (auto id = data.find("positioningId"); id != data.end()) {
            if (!id->is_string()) throw std::runtime_error("\"positioningId\" is not a text");
            if (!id->get<std::string>().empty()) positioningId = id->get<std::string>();
        }
        if (auto sphere = data.find("sphere"); sphere != data.end()) {
            if (!sphere->is_string()) throw std::runtime_error("\"sphere\" is not a text");
            equationSphere = sphere->get<std::string>();
        }
        ReadTriple(data, "pos", equationX, equationY, equationZ);
        ReadTriple(data, "size", equationSizeX, equationSizeY, equationSizeZ);
        ReadTriple(data, "rotation", equationRotationX, equationRotationY, equationRotationZ);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing data: ") + error.what());
        return false;
    }
    SanitizeStrings();
    UpdateHasEquations();
    // Without compiling, true says that the texts could be read and the placement was not already
    // marked invalid, not that the formulas are good.
    if (!setupAllFormulas) return !_isInvalidPositioning;
    if (_isInvalidPositioning) return false;
    const bool valid = SetupAllFormulas();
    _isInvalidPositioning = !valid;
    return valid;
}

void ClothesInfo::Positioning::SanitizeStrings() {
    // Texts read as null from a saved record arrive here already empty; nothing else to mend.
}

void ClothesInfo::Positioning::UpdateHasEquations() {
    _hasEquations = !equationSphere.empty() || !equationX.empty() || !equationY.empty() ||
                    !equationZ.empty() || !equationSizeX.empty() || !equationSizeY.empty() ||
                    !equationSizeZ.empty() || !equationRotationX.empty() || !equationRotationY.empty() ||
                    !equationRotationZ.empty();
}

bool ClothesInfo::Positioning::SetupAllFormulas() {
    // A placement without any equation counts as valid yet has no formulas, so a true result does
    // not promise that the formula pointers are set.
    if (_hasSetupFormulas || _isInvalidPositioning || !_hasEquations) return !_isInvalidPositioning;
    // Set before compiling, so a placement that fails is not compiled again on the next call.
    _hasSetupFormulas = true;
    AmoebaMaker* maker = _amoebaMaker.get();
    AmoebaSphere* sphere = amoebaSphere.get();
    const std::string* texts[] = {&equationX,         &equationY,         &equationZ,
                                  &equationRotationX, &equationRotationY, &equationRotationZ,
                                  &equationSizeX,     &equationSizeY,     &equationSizeZ};
    auto formulas = Formulas();
    for (size_t i = 0; i < formulas.size(); ++i)
        *formulas[i] = std::make_unique<StringToFormula>(*texts[i], maker, sphere);
    // All nine are dropped if one is bad, so an item is never placed by half of its formulas.
    _isInvalidPositioning = !FormulasAreGood();
    if (_isInvalidPositioning) {
        engine::Log::Error("Invalid positioning formula");
        for (auto* formula : formulas) formula->reset();
    }
    return !_isInvalidPositioning;
}

bool ClothesInfo::Positioning::FormulasAreGood() const {
    for (const auto* formula : Formulas())
        if (!*formula || (*formula)->FormulaIsBad) return false;
    return true;
}

AmoebaMaker* ClothesInfo::Positioning::amoebaMaker() const {
    return _amoebaMaker.get();
}

void ClothesInfo::Positioning::setAmoebaMaker(AmoebaMaker* maker) {
    _amoebaMaker = maker;
    const AmoebaController* controller = maker ? maker->amoebaController() : nullptr;
    // Without a maker or its controller the head reference is emptied, so no formula keeps
    // pointing at the former wearer's head.
    amoebaSphere = controller ? controller->head : engine::Ref<AmoebaSphere>();
    for (auto* formula : Formulas()) {
        if (!*formula) continue;
        (*formula)->amoebaMaker = maker;
        (*formula)->amoebaSphere = amoebaSphere;
    }
}

void ClothesInfo::Positioning::DebugShowMissingFields() const {
    const std::string* texts[] = {&equationX,         &equationY,         &equationZ,
                                  &equationSizeX,     &equationSizeY,     &equationSizeZ,
                                  &equationRotationX, &equationRotationY, &equationRotationZ};
    const char* names[] = {"equationX",         "equationY",         "equationZ",
                           "equationSizeX",     "equationSizeY",     "equationSizeZ",
                           "equationRotationX", "equationRotationY", "equationRotationZ"};
    std::string message = std::string("Invalid: ") + YesNo(_isInvalidPositioning) + ", Missing: ";
    // The printed value answers "missing", so "equationX True" means that this text is empty.
    // Names and texts are paired by index and must stay in the same order.
    for (size_t i = 0; i < 9; ++i) message += std::string(names[i]) + " " + YesNo(texts[i]->empty()) + ", ";
    message += std::string("equationSphere: ") + YesNo(equationSphere.empty());
    engine::Log::Info(message);
}

#pragma once
// A clothes catalogue item. Minimal form: for now it holds only its nested placement record,
// `Positioning`; the catalogue's item, variants, layers and pictures come with the catalogue.
//
// A placement is nine formulas (position, size and rotation, each x, y, z) over the wearer's
// eye and head measures. It is read from the catalogue's JSON, compiled once, bound to a wearer
// and read every frame by the worn accessory; it is also saved inside every bought clothes
// instance.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "activities/clothes/string_to_formula.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/storage/record.h"

class AmoebaMaker;
class AmoebaSphere;

class ClothesInfo {
public:
    class Positioning {
    public:
        static constexpr std::string_view RecordClassName = "ClothesInfo+Positioning";

        Positioning() = default;
        // A new placement with the copy's texts and flags, not yet compiled, bound to the amoeba;
        // compiled at once when asked.
        Positioning(const Positioning& copy, AmoebaMaker* amoebaMaker, bool setupAllFormulas);
        // The record's own copy (what storage takes): the saved fields and flags, no formulas.
        Positioning(const Positioning& other);
        Positioning& operator=(const Positioning& other);
        Positioning(Positioning&&) noexcept = default;
        Positioning& operator=(Positioning&&) noexcept = default;

        // Reads a placement's JSON object over the current values; see the catalogue's keys
        // "positioningId", "sphere", "pos", "size" and "rotation".
        bool ParseData(const nlohmann::json& data, bool setupAllFormulas);
        static std::optional<std::string> GetPositioningIdFromData(const nlohmann::json& data);

        void SanitizeStrings();
        void UpdateHasEquations();
        // Compiles the nine formulas, once; true when the placement is valid.
        bool SetupAllFormulas();
        bool FormulasAreGood() const;
        bool HasEquations() const { return _hasEquations; }
        bool HasSetupFormulas() const { return _hasSetupFormulas; }
        bool IsInvalidPositioning() const { return _isInvalidPositioning; }

        AmoebaMaker* amoebaMaker() const { return _amoebaMaker.get(); }
        // Binds the placement and its formulas to the amoeba and its head sphere.
        void setAmoebaMaker(AmoebaMaker* maker);

        float X() { return Value(formulaX); }
        float Y() { return Value(formulaY); }
        float Z() { return Value(formulaZ); }
        float SizeX() { return Value(formulaSizeX); }
        float SizeY() { return Value(formulaSizeY); }
        float SizeZ() { return Value(formulaSizeZ); }
        float RotationX() { return Value(formulaRotationX); }
        float RotationY() { return Value(formulaRotationY); }
        float RotationZ() { return Value(formulaRotationZ); }
        engine::Vector3 Pos() { return {X(), Y(), Z()}; }
        engine::Vector3 Size() { return {SizeX(), SizeY(), SizeZ()}; }
        engine::Vector3 Rotation() { return {RotationX(), RotationY(), RotationZ()}; }

        void DebugShowMissingFields() const;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("positioningId", positioningId);
            v.Field("equationSphere", equationSphere);
            v.Field("equationX", equationX);
            v.Field("equationY", equationY);
            v.Field("equationZ", equationZ);
            v.Field("equationSizeX", equationSizeX);
            v.Field("equationSizeY", equationSizeY);
            v.Field("equationSizeZ", equationSizeZ);
            v.Field("equationRotationX", equationRotationX);
            v.Field("equationRotationY", equationRotationY);
            v.Field("equationRotationZ", equationRotationZ);
            v.Field("_hasSetupFormulas", _hasSetupFormulas, engine::FieldMark::NonPublic);
        }

        std::string positioningId;
        // Kept and reported only: the formulas always measure the head sphere.
        std::string equationSphere;
        std::string equationX, equationY, equationZ;
        std::string equationSizeX, equationSizeY, equationSizeZ;
        std::string equationRotationX, equationRotationY, equationRotationZ;

        std::unique_ptr<StringToFormula> formulaX, formulaY, formulaZ;
        std::unique_ptr<StringToFormula> formulaRotationX, formulaRotationY, formulaRotationZ;
        std::unique_ptr<StringToFormula> formulaSizeX, formulaSizeY, formulaSizeZ;
        engine::Ref<AmoebaSphere> amoebaSphere;

    private:
        static float Value(const std::unique_ptr<StringToFormula>& formula) {
            return formula ? float(formula->EvalDouble(std::nullopt)) : 0.0f;
        }
        std::array<std::unique_ptr<StringToFormula>*, 9> Formulas();
        std::array<const std::unique_ptr<StringToFormula>*, 9> Formulas() const;
        void CopyTextsAndFlags(const Positioning& other);

        bool _hasEquations = false;
        bool _hasSetupFormulas = false;
        bool _isInvalidPositioning = false;
        engine::Ref<AmoebaMaker> _amoebaMaker;
    };
};

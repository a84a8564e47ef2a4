/*
 * Checks the small formula language that places clothes on an amoeba, and the placements built
 * from it. A text is split into tokens and compiled into operands once, then evaluated as often as
 * needed; a text that fails to compile sets FormulaIsBad and evaluates to 0. The plain tests pass
 * no maker and no sphere, so they can use numbers alone, while the FormulaAmoeba tests bind
 * formulas to live eyes and a head and read measures from them. The ClothesPositioning tests cover
 * nine such formulas held together: reading them from JSON, refusing incomplete sets, and what a
 * copy takes with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/string_to_formula.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_test/headless_engine.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"

namespace {

// Keeps the logged order, so comparing the whole vector also catches an extra, missing or
// misplaced message.
std::vector<std::string> Messages(const engine::LogCapture& log) {
    std::vector<std::string> messages;
    for (const auto& entry : log.entries()) messages.push_back(entry.message);
    return messages;
}

// A bad text gives 0 as well, so a nonzero result also shows that the text compiled. Where 0 is
// the expected value, FormulaIsBad has to be checked separately.
double Value(const std::string& text) {
    StringToFormula formula(text, nullptr, nullptr);
    return formula.EvalDouble(std::nullopt);
}

TEST(StringToFormula, GroupsByTheCatalogueRulesNotTheUsualOnes) {
    struct Case {
        const char* text;
        double value;
    };
    // Operators of equal rank group from the right: 1-2+3 is 1-(2+3) = -4, 10-2-3 is 10-(2-3) =
    // 11, 8/4/2 is 8/(4/2) = 4 and 6/2*3 is 6/(2*3) = 1. Multiplication still binds tighter than
    // addition, so 2*3-4+1 is 6-(4+1) = 1. Changing this to the usual order would move clothes
    // whose formulas count on it.
    for (Case c :
         {Case{"1-2+3", -4}, Case{"1+2-3", 0}, Case{"10-2-3", 11}, Case{"2*3-4+1", 1}, Case{"8/4/2", 4},
          Case{"6/2*3", 1}, Case{"2*3/4", 1.5}, Case{"2^3^2", 512}, Case{"1+2*3", 7}, Case{"(1+2)*3", 9},
          Case{"2*(0-1)", -2}, Case{"0.25", 0.25}, Case{"1e3/4", 250}, Case{"((2))", 2}}) {
        StringToFormula formula(c.text, nullptr, nullptr);
        EXPECT_FALSE(formula.FormulaIsBad) << c.text;
        EXPECT_DOUBLE_EQ(formula.EvalDouble(std::nullopt), c.value) << c.text;
    }
}

TEST(StringToFormula, SpacesAreDroppedEverywhereEvenInsideNumbers) {
    // The blank inside "1 000" vanishes before the number is read, so this is 1000 + 2.
    EXPECT_DOUBLE_EQ(Value(" 1 000 + 2 "), 1002);
    EXPECT_DOUBLE_EQ(Value("( 1 + 2 ) * 3"), 9);
    // Names are joined the same way: "eye Radius" becomes the single token eyeRadius.
    EXPECT_EQ(StringToFormula::GetTokens("eye Radius*(2 - 1)"),
              (std::vector<std::string>{"eyeRadius", "*", "(", "2", "-", "1", ")"}));
}

TEST(StringToFormula, BadTextsEvaluateToZero) {
    // There is no sign in front of a number, so a negative value is written as (0-1); 1e-3 fails
    // for the same reason, its minus being an operator. Nor is there multiplication without a
    // star, names are case-sensitive, and a tab is not dropped as a space is.
    for (const char* text :
         {"-1", "2*-1", "2(3)", "(", ")", "()", "1+", "", "1e-3", "eyeradius", "1\t", "(1+)", "2)"}) {
        engine::LogCapture log;
        StringToFormula formula(text, nullptr, nullptr);
        EXPECT_TRUE(formula.FormulaIsBad) << text;
        EXPECT_EQ(formula.EvalDouble(std::nullopt), 0) << text;
    }
}

TEST(StringToFormula, EachFailureLogsItsMessages) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;
    };
    // An unknown name is reported twice, by the variable lookup and then by the compiler. An
    // unclosed bracket logs the BAD line twice, once before and once after its own message.
    for (const Case& c : {
             Case{"eyeradius",
                  {"Unrecognized variable in GetVariableOperand: eyeradius",
                   "Formula Error: No variable eyeradius", "!!!!!!!!!!!!BAD"}},
             Case{"1)", {"Formula Error: Unmatched closing bracket: 1)", "!!!!!!!!!!!!BAD"}},
             Case{"2*-1", {"Formula Error: operatorStack too small: 2*-1", "!!!!!!!!!!!!BAD"}},
             Case{"(1", {"!!!!!!!!!!!!BAD", "Formula Error: No sub expression: (1", "!!!!!!!!!!!!BAD"}},
             Case{"2*()", {"Formula Error: No sub expression operand: 2*()", "!!!!!!!!!!!!BAD"}},
         }) {
        engine::LogCapture log;
        StringToFormula formula(c.text, nullptr, nullptr);
        EXPECT_EQ(Messages(log), c.messages) << c.text;
    }
    engine::LogCapture quiet;
    // An operator with nothing after it is refused without a word in the log, so FormulaIsBad is
    // the one sign of it.
    StringToFormula trailing("1+", nullptr, nullptr);
    EXPECT_TRUE(trailing.FormulaIsBad);
    EXPECT_TRUE(Messages(quiet).empty());
}

TEST(StringToFormula, DivisionByZeroFollowsTheFloatingPointRules) {
    // These are results, not refusals: a bad formula would give 0, not infinity or NaN. 10^400
    // compiles too and overflows, since a double ends near 1.8e308.
    EXPECT_EQ(Value("1/0"), INFINITY);
    EXPECT_TRUE(std::isnan(Value("0/0")));
    EXPECT_EQ(Value("10^400"), INFINITY);
}

TEST(StringToFormula, ParenthesesNestSixtyFourDeepAndNoDeeper) {
    auto nested = [](int depth) {
        return std::string(size_t(depth), '(') + "7" + std::string(size_t(depth), ')');
    };
    // 64 brackets are the deepest that compile; one more is refused below, and 1000 shows that far
    // deeper nesting is turned away as well.
    EXPECT_DOUBLE_EQ(Value(nested(64)), 7);
    engine::LogCapture log;
    StringToFormula tooDeep(nested(65), nullptr, nullptr);
    EXPECT_TRUE(tooDeep.FormulaIsBad);
    EXPECT_EQ(tooDeep.EvalDouble(std::nullopt), 0);
    StringToFormula huge(nested(1000), nullptr, nullptr);
    EXPECT_TRUE(huge.FormulaIsBad);
}

TEST(StringToFormula, ALongChainInsideParenthesesIsRefusedRatherThanOverflowing) {
    std::string chain = "(1";
    // Grouping from the right makes a chain of additions nest one level per plus sign, so length
    // costs depth even without more brackets. 1100 signs are refused and 500 are accepted, giving
    // 1 + 500 = 501; the test leaves open where between them the limit lies.
    for (int i = 0; i < 1100; ++i) chain += "+1";
    chain += ")";
    engine::LogCapture log;
    StringToFormula formula(chain, nullptr, nullptr);
    EXPECT_TRUE(formula.FormulaIsBad);
    std::string shortChain = "(1";
    for (int i = 0; i < 500; ++i) shortChain += "+1";
    EXPECT_DOUBLE_EQ(Value(shortChain + ")"), 501);
}

// A catalogue or a restored account may hold any text: a number or a formula past its length is
// refused in one pass, without a crash.
TEST(StringToFormula, ANumberOfThirtyThousandDigitsIsRefusedAndShortNumbersStillRead) {
    engine::LogCapture log;
    // A number may have 64 characters, with the point counted: 65 ones fail, and so does "1." with
    // 63 zeros, which is 2 + 63 = 65. The sum shows that the limit holds for a number inside a
    // longer formula too.
    for (const std::string& text :
         {std::string(30000, '9'), "1+" + std::string(30000, '9'), std::string(65, '1'),
          "1." + std::string(63, '0'), std::string(30000, '9') + "e" + std::string(30000, '9')}) {
        StringToFormula formula(text, nullptr, nullptr);
        EXPECT_TRUE(formula.FormulaIsBad) << text.size();
        EXPECT_EQ(formula.EvalDouble(std::nullopt), 0) << text.size();
    }
    // Exactly 64 characters, here and in the next line with 2 + 62. Comparing with std::stod asks
    // for the same double, not merely a close one.
    EXPECT_DOUBLE_EQ(Value(std::string(64, '1')), std::stod(std::string(64, '1')));
    EXPECT_DOUBLE_EQ(Value("1." + std::string(62, '5')), std::stod("1." + std::string(62, '5')));
    // The point may stand first or last, and the exponent letter may be of either case.
    for (const char* text : {"1.", ".5", "2e3", "2E3", "1.5e2"})
        EXPECT_DOUBLE_EQ(Value(text), std::stod(text)) << text;
    // Refused are a point without digits, an exponent with no number before it or no digits after
    // it, a second point or exponent, and a signed exponent.
    for (const char* text : {".", "e3", "1e", "1.2.3", "1e3e3", "1e+3"}) {
        StringToFormula formula(text, nullptr, nullptr);
        EXPECT_TRUE(formula.FormulaIsBad) << text;
    }
}

TEST(StringToFormula, AFormulaOfMoreThanSixteenThousandCharactersIsRefused) {
    // Blanks are dropped where they stand, so these are the number 2 at the boundary and past it.
    const std::string longest = "2" + std::string(16383, ' ');
    // 1 + 16383 = 16384 characters. The length is taken before blanks are dropped, or the longer
    // text below would be read as 2 as well.
    EXPECT_DOUBLE_EQ(Value(longest), 2);
    engine::LogCapture log;
    StringToFormula longer(longest + " ", nullptr, nullptr);
    EXPECT_TRUE(longer.FormulaIsBad);
    EXPECT_EQ(longer.EvalDouble(std::nullopt), 0);
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Formula Error: Formula longer than 16384 characters",
                                                       "!!!!!!!!!!!!BAD"}));
}

TEST(StringToFormula, ANewTextIsCompiledTheSameTextIsNot) {
    StringToFormula formula("1+1", nullptr, nullptr);
    // Passing a text replaces the stored expression and compiles it; passing nullopt evaluates
    // whatever was compiled last, which is why 6 comes back again further down.
    EXPECT_DOUBLE_EQ(formula.EvalDouble("2*3"), 6);
    EXPECT_EQ(formula.expression(), std::optional<std::string>("2*3"));
    EXPECT_DOUBLE_EQ(formula.EvalDouble(std::nullopt), 6);
    EXPECT_EQ(formula.EvalDouble("2*"), 0);
    EXPECT_TRUE(formula.FormulaIsBad);
    // A bad text does not spoil the object: the next good one compiles and evaluates normally.
    EXPECT_DOUBLE_EQ(formula.EvalDouble("4"), 4);
    // Having no text at all counts as a bad formula, not as an empty one worth 0.
    StringToFormula none(std::nullopt, nullptr, nullptr);
    EXPECT_EQ(none.EvalDouble(std::nullopt), 0);
    EXPECT_TRUE(none.FormulaIsBad);
}

// An amoeba reduced to what the formulas read: its eyes and its head sphere, never switched on.
class FormulaAmoeba : public ::testing::Test {
protected:
    // The root is switched off before any component is added, so the body's parts never sit on an
    // active object. The measures need just the links set here: maker to controller, controller to
    // head, and the eyes that AddEye appends.
    FormulaAmoeba() {
        auto& root = engine::GameObject::Create("Amoeba");
        root.SetActive(false);
        maker = &root.AddComponent<AmoebaMaker>();
        controller = &root.AddComponent<AmoebaController>();
        maker->setAmoebaController(controller);
        auto& headObject = engine::GameObject::Create("Head", &root.transform());
        head = &headObject.AddComponent<AmoebaSphere>();
        // A scale of 3 means a world radius of 1.5, the starting value for the sphere radius test.
        headObject.transform().setLocalScale(engine::Vector3(3, 3, 1));
        controller->head = head;
    }
    // Position and scale are local to the head, and the eye measures come back in the same units:
    // an eye of scale 0.4 has radius 0.2 although the head is scaled by 3. The order of the calls
    // matters, because the first eye added serves as the left one and the last as the right one.
    void AddEye(float x, float y, float z, float scale) {
        auto& object = engine::GameObject::Create("Eye", &head->transform());
        object.transform().setLocalPosition(engine::Vector3(x, y, z));
        object.transform().setLocalScale(engine::Vector3(scale, scale, 1));
        maker->amoebaEyes.push_back(&object.AddComponent<EyeScript>());
    }
    // Compiles anew for every call, so it cannot show whether a compiled formula follows later
    // changes; tests of that keep their own StringToFormula.
    double Measure(const char* text) {
        StringToFormula formula(text, maker, head);
        return formula.EvalDouble(std::nullopt);
    }

    // Members are constructed before the constructor's body runs, so the engine is up when the
    // first object is created. The pointers below borrow objects that the engine owns.
    engine_test::HeadlessEngine game;
    AmoebaMaker* maker = nullptr;
    AmoebaController* controller = nullptr;
    AmoebaSphere* head = nullptr;
};

TEST_F(FormulaAmoeba, OneEyeIsBothTheLeftAndTheRightEye) {
    AddEye(0.5f, 0.25f, -1, 0.4f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullWidth")), 0.4f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterX")), float(Measure("eyeLeftCenterX")));
    EXPECT_FLOAT_EQ(float(Measure("eyeRightCenterY")), 0.25f);
    EXPECT_FLOAT_EQ(float(Measure("eyeRadius")), 0.2f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullHeight")), 0.4f);
    // Bottom and top lie along x, with the bottom on the larger side: 0.5 + 0.2 = 0.7 and 0.5 -
    // 0.2 = 0.3.
    EXPECT_FLOAT_EQ(float(Measure("eyeFullBottomX")), 0.7f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullTopX")), 0.3f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterMaxZ")), -1);
}

TEST_F(FormulaAmoeba, ThreeEyesAverageTheCentreAndTakeTheEndsAsLeftAndRight) {
    AddEye(0.0f, 0.6f, -1, 0.2f);
    AddEye(0.9f, 0.0f, -3, 0.4f);
    AddEye(0.3f, -0.6f, -2, 0.6f);
    // The mean of the three x values: (0.0 + 0.9 + 0.3) / 3 = 0.4.
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterX")), 0.4f);
    EXPECT_FLOAT_EQ(float(Measure("eyeLeftCenterX")), 0.0f);
    // The right eye is the last one added, not the one with the largest x, which would give 0.9.
    EXPECT_FLOAT_EQ(float(Measure("eyeRightCenterX")), 0.3f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterMaxZ")), -1);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterMinZ")), -3);
    // (0.6 - -0.6) + 0.1 + 0.3
    EXPECT_FLOAT_EQ(float(Measure("eyeFullWidth")), 1.6f);
    // Left and right lie along y, each end moved out by that eye's own radius: 0.6 + 0.1 = 0.7 and
    // -0.6 - 0.3 = -0.9. Their difference is the full width of 1.6.
    EXPECT_FLOAT_EQ(float(Measure("eyeFullLeftY")), 0.7f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullRightY")), -0.9f);
}

TEST_F(FormulaAmoeba, DestroyedEyesAreLeftOutAndNoEyesMeasureZero) {
    AddEye(0.0f, 0.6f, -1, 0.2f);
    AddEye(0.9f, 0.0f, -3, 0.4f);
    AddEye(0.3f, -0.6f, -2, 0.6f);
    // The first eye gone, the second is the left one and the centre is the mean of the other two.
    engine::DestroyImmediate(maker->amoebaEyes.front()->gameObject());
    EXPECT_FLOAT_EQ(float(Measure("eyeLeftCenterX")), 0.9f);
    // (0.9 + 0.3) / 2 = 0.6; dividing by the three slots would give 0.4.
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterX")), 0.6f);
    EXPECT_FLOAT_EQ(float(Measure("eyeFullCenterMaxZ")), -2);
    // (0.0 - -0.6) + 0.2 + 0.3
    EXPECT_FLOAT_EQ(float(Measure("eyeFullWidth")), 1.1f);
    // All gone: every measure is zero, the depths too.
    for (size_t i = 1; i < maker->amoebaEyes.size(); ++i)
        engine::DestroyImmediate(maker->amoebaEyes[i]->gameObject());
    for (const char* text :
         {"eyeFullCenterX", "eyeFullCenterMinZ", "eyeFullCenterMaxZ", "eyeFullWidth", "eyeRadius"})
        EXPECT_EQ(Measure(text), 0) << text;
}

TEST_F(FormulaAmoeba, TheSphereRadiusFollowsGrowthWithoutCompilingAgain) {
    AddEye(0, 0, 0, 1);
    head->setNaturalTargetScale(5);
    StringToFormula formula("sphereCurrentWorldRadius * 2 + sphereNaturalWorldRadius", maker, head);
    // The current radius is half the head's scale of 3 and the natural one half the target of 5:
    // 1.5 * 2 + 2.5 = 5.5.
    EXPECT_DOUBLE_EQ(formula.EvalDouble(std::nullopt), 3 + 2.5);
    // The address of a compiled operand serves as a marker: if it is unchanged after the head has
    // grown, the new value came from the old compilation.
    const auto* firstOperand = formula.savedEvalOperands.front().get();
    head->transform().setLocalScale(engine::Vector3(4, 4, 1));
    EXPECT_DOUBLE_EQ(formula.EvalDouble(std::nullopt), 4 + 2.5);
    EXPECT_EQ(formula.savedEvalOperands.front().get(), firstOperand);
}

TEST_F(FormulaAmoeba, APlacementBoundToTheWearerReadsItsMeasures) {
    AddEye(0.5f, 0.0f, -1, 0.4f);
    ClothesInfo::Positioning read;
    ASSERT_TRUE(read.ParseData(nlohmann::json::parse(R"({
        "positioningId": "glasses", "sphere": "head",
        "pos": ["eyeFullCenterX", "eyeFullCenterY + 0.1", "eyeFullCenterMinZ - 0.01"],
        "size": ["eyeFullWidth * 2", "eyeFullHeight", "1"],
        "rotation": ["0", "0", "15"]})"),
                               true));
    EXPECT_FALSE(read.IsInvalidPositioning());
    // Copies the texts and compiles them against this maker, so the names now read its eyes and
    // "head" resolves to its head sphere.
    ClothesInfo::Positioning worn(read, maker, true);
    EXPECT_EQ(worn.positioningId, "glasses");
    EXPECT_FLOAT_EQ(worn.Pos().x, 0.5f);
    EXPECT_FLOAT_EQ(worn.Pos().y, 0.1f);
    // The eye's depth less the offset: -1 - 0.01 = -1.01. A formula may mix measures and constants
    // freely.
    EXPECT_FLOAT_EQ(worn.Pos().z, -1.01f);
    EXPECT_FLOAT_EQ(worn.Size().x, 0.8f);
    EXPECT_FLOAT_EQ(worn.Rotation().z, 15.0f);
    // Moving the eye after compiling shows that a placement is evaluated at every read and not
    // stored.
    maker->amoebaEyes.front()->transform().setLocalPosition(engine::Vector3(0.25f, 0, -1));
    EXPECT_FLOAT_EQ(worn.X(), 0.25f);
    // The catalogue's copy was compiled only to check it: it is bound to nobody.
    EXPECT_EQ(read.amoebaMaker(), nullptr);
    EXPECT_EQ(worn.amoebaSphere.get(), head);
}

TEST(ClothesPositioning, AllNineFormulasOrNoneAtAll) {
    struct Case {
        const char* json;
        bool valid;
    };
    // Having no formulas is valid, with or without an id, but a single text, even just the sphere,
    // calls for the full nine. A rotation with two entries leaves one missing, and "-1" is
    // complete but does not compile, so both are refused.
    for (Case c :
         {Case{R"({"pos": ["1", "2", "3"]})", false}, Case{R"({"sphere": "head"})", false},
          Case{R"({})", true}, Case{R"({"positioningId": "hat"})", true},
          Case{R"({"pos": ["1","2","3"], "size": ["1","1","1"], "rotation": ["0","0"]})", false},
          Case{R"({"pos": ["1","2","3"], "size": ["1","1","1"], "rotation": ["0","0","-1"]})", false},
          Case{R"({"pos": ["1","2","3"], "size": ["1","1","1"], "rotation": ["0","0","1"]})", true}}) {
        // A fresh capture for every case, so a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        ClothesInfo::Positioning positioning;
        EXPECT_EQ(positioning.ParseData(nlohmann::json::parse(c.json), true), c.valid) << c.json;
        EXPECT_EQ(positioning.IsInvalidPositioning(), !c.valid) << c.json;
        if (!c.valid) {
            EXPECT_TRUE(log.Contains("Invalid positioning formula")) << c.json;
        }
        if (c.valid) {
            // A valid placement without formulas sits at the origin; one with formulas gives 1, 2,
            // 3.
            EXPECT_EQ(positioning.Pos(),
                      engine::Vector3(positioning.HasEquations() ? 1 : 0, positioning.HasEquations() ? 2 : 0,
                                      positioning.HasEquations() ? 3 : 0));
        }
    }
}

TEST(ClothesPositioning, AReadErrorKeepsTheFlagsAndIsLogged) {
    ClothesInfo::Positioning positioning;
    engine::LogCapture log;
    // Numbers where texts are expected make the read itself fail. That is reported through the
    // result and the log, while the invalid flag is kept for formulas that were read and then
    // refused.
    EXPECT_FALSE(positioning.ParseData(nlohmann::json::parse(R"({"pos": [1, 2, 3]})"), true));
    EXPECT_TRUE(log.Contains("Exception parsing data: "));
    EXPECT_FALSE(positioning.IsInvalidPositioning());
    EXPECT_FALSE(positioning.HasEquations());
    // Not an array: ignored.
    EXPECT_TRUE(positioning.ParseData(nlohmann::json::parse(R"({"pos": "1"})"), true));
    EXPECT_FALSE(positioning.HasEquations());
}

TEST(ClothesPositioning, CompilesOnceAndACopyStartsUncompiled) {
    ClothesInfo::Positioning positioning;
    ASSERT_TRUE(positioning.ParseData(
        nlohmann::json::parse(R"({"pos": ["1","2","3"], "size": ["4","5","6"], "rotation": ["7","8","9"]})"),
        true));
    EXPECT_TRUE(positioning.HasSetupFormulas());
    // The formula's address shows whether a second setup compiles again: it must return true and
    // leave the object in place.
    const StringToFormula* first = positioning.formulaX.get();
    EXPECT_TRUE(positioning.SetupAllFormulas());
    EXPECT_EQ(positioning.formulaX.get(), first);
    EXPECT_EQ(positioning.Rotation(), engine::Vector3(7, 8, 9));

    // The binding constructor with false takes the texts but neither the formulas nor the flag.
    // Until SetupAllFormulas is called the copy reads as zeros, then as 4, 5, 6.
    ClothesInfo::Positioning copy(positioning, nullptr, false);
    EXPECT_FALSE(copy.HasSetupFormulas());
    EXPECT_EQ(copy.formulaX, nullptr);
    EXPECT_EQ(copy.Size(), engine::Vector3(0.0f));
    EXPECT_TRUE(copy.SetupAllFormulas());
    EXPECT_EQ(copy.Size(), engine::Vector3(4, 5, 6));

    // What storage copies: the saved flag comes along, the formulas do not, so it yields zeros.
    ClothesInfo::Positioning stored(positioning);
    // Unlike the copy above, the plain copy constructor brings the flag along. SetupAllFormulas
    // therefore takes the work as done and returns true without compiling anything.
    EXPECT_TRUE(stored.HasSetupFormulas());
    EXPECT_TRUE(stored.SetupAllFormulas());
    EXPECT_EQ(stored.Pos(), engine::Vector3(0.0f));
}

TEST(ClothesPositioning, ReportsWhichTextsAreMissing) {
    ClothesInfo::Positioning positioning;
    // Set directly and not through ParseData, so nothing has judged the set yet and the report
    // still says "Invalid: False". In the list that follows, True means that the text is missing.
    positioning.equationX = "1";
    engine::LogCapture log;
    positioning.DebugShowMissingFields();
    EXPECT_TRUE(log.Contains(
        "Invalid: False, Missing: equationX False, equationY True, equationZ True, equationSizeX True, "
        "equationSizeY True, equationSizeZ True, equationRotationX True, equationRotationY True, "
        "equationRotationZ True, equationSphere: True"));
}

}  // namespace

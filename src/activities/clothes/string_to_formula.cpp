/*
 * Turns formula text into operands and operators and computes its value on demand. EvalDouble
 * compiles a text through ParseFormula if it is not the one already held, then
 * PerformFinalEvaluation folds the saved lists into a number. ParseFormula works on the tokens
 * from GetTokens and hands each parenthesised part to FormulaEval, which calls ParseFormula again
 * with fresh stacks and returns the part as one operand tree. Failures are not thrown: they set
 * FormulaIsBad, which stays set until the next top-level compile clears it. Operands keep a
 * pointer back to the formula and read the amoeba only when value() runs.
 */
#include "activities/clothes/string_to_formula.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"

namespace {

using Operation = StringToFormula::BinaryOperand::Operation;

// Returns -1 for anything that is not an operator, which ParseFormula uses to tell operators from
// numbers and names. A result of 0 or more is also an index into _operations and
// _scalarOperations.
int RankOf(const std::string& token) {
    for (size_t i = 0; i < StringToFormula::_operators.size(); ++i)
        if (StringToFormula::_operators[i] == token) return int(i);
    return -1;
}

// Decimal digits with an optional fraction and an unsigned exponent; "." whatever the locale.
// Read in one pass, and no longer than maxNumberLength characters.
std::optional<double> ReadNumber(const std::string& token) {
    if (token.empty() || token.size() > StringToFormula::maxNumberLength) return std::nullopt;
    // The bounds check is inside the lambda, so the scanning loops can run up to the end of the
    // token without a test of their own.
    auto digit = [&](size_t i) { return i < token.size() && token[i] >= '0' && token[i] <= '9'; };
    size_t at = 0, whole = 0, fraction = 0;
    while (digit(at)) ++at, ++whole;
    if (at < token.size() && token[at] == '.') {
        ++at;
        while (digit(at)) ++at, ++fraction;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." alone does
    // not.
    if (whole == 0 && fraction == 0) return std::nullopt;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        // An exponent needs a digit right after the "e". Signed exponents never arrive whole,
        // because GetTokens splits at "-" and "+": "1e-5" comes here as "1e" and is refused, while
        // "2e3" reads as 2000.
        if (!digit(at)) return std::nullopt;
        while (digit(at)) ++at;
    }
    // Anything left over, as in "2x", means the token is not a number; ParseFormula then tries it
    // as a variable name.
    if (at != token.size()) return std::nullopt;
    return engine::ParseDouble(token);
}

// The measures of the bound amoeba's eyes, in single precision; all zero without eyes.
struct EyeMeasures {
    float leftX = 0, leftY = 0, leftRadius = 0;
    float rightX = 0, rightY = 0, rightRadius = 0;
    float centerX = 0, centerY = 0;
    // The infinities make the first live eye replace both limits, whatever the sign of its z.
    float maxZ = -std::numeric_limits<float>::infinity();
    float minZ = std::numeric_limits<float>::infinity();
};

// Read at every evaluation of an eye variable: one pass over the eyes, nothing allocated.
EyeMeasures MeasureEyes(const AmoebaMaker* maker) {
    EyeMeasures m;
    const EyeScript* first = nullptr;
    const EyeScript* last = nullptr;
    int count = 0;
    float sumX = 0, sumY = 0;
    if (maker)
        for (const auto& eye : maker->amoebaEyes) {
            const EyeScript* alive = eye.get();
            // Empty entries are left out of the count as well as the sums, so the centre is the
            // mean of the live eyes only.
            if (!alive) continue;
            const engine::Vector3& p = alive->transform().localPosition();
            sumX += p.x;
            sumY += p.y;
            m.maxZ = std::max(m.maxZ, p.z);
            m.minZ = std::min(m.minZ, p.z);
            // The first live eye in the list is taken as the left one and the last as the right
            // one. With a single eye both are the same, so FullWidth becomes twice its radius.
            if (!first) first = alive;
            last = alive;
            ++count;
        }
    // Without eyes the limits would still be infinite and would spread through the arithmetic, and
    // the mean below would divide by zero.
    if (count == 0) {
        m.maxZ = m.minZ = 0;
        return m;
    }
    m.centerX = sumX / float(count);
    m.centerY = sumY / float(count);
    const engine::Vector3& left = first->transform().localPosition();
    const engine::Vector3& right = last->transform().localPosition();
    m.leftX = left.x;
    m.leftY = left.y;
    m.leftRadius = first->ScleraLocalRadius();
    m.rightX = right.x;
    m.rightY = right.y;
    m.rightRadius = last->ScleraLocalRadius();
    return m;
}

}  // namespace

// This list and the two below must keep the same order. Reduce looks up _operations and
// PerformFinalEvaluation looks up _scalarOperations with the index found here, so a change to one
// list alone would make the same operator compute differently inside and outside parentheses.
const std::array<std::string, 5> StringToFormula::_operators = {"-", "+", "/", "*", "^"};
const std::array<Operation, 5> StringToFormula::_operations = {
    Operation::Subtract, Operation::Add, Operation::Divide, Operation::Multiply, Operation::Power};
const std::array<std::function<double(double, double)>, 5> StringToFormula::_scalarOperations = {
    [](double a, double b) { return a - b; }, [](double a, double b) { return a + b; },
    [](double a, double b) { return a / b; }, [](double a, double b) { return a * b; },
    [](double a, double b) { return std::pow(a, b); }};

StringToFormula::BinaryOperand::BinaryOperand(StringToFormula* formula, std::unique_ptr<FormulaOperand> first,
                                              std::unique_ptr<FormulaOperand> second, Operation kind)
    : FormulaOperand(formula), op1(std::move(first)), op2(std::move(second)), operation(kind) {
    // Leaves do not count, so a binary over two leaves keeps depth 1 and a-(b*c) has depth 2. Each
    // child already stores its own depth, so no tree is walked here, and Reduce can compare the
    // result with maxOperandDepth at once.
    for (const FormulaOperand* op : {this->op1.get(), this->op2.get()})
        if (auto* binary = dynamic_cast<const BinaryOperand*>(op)) depth = std::max(depth, binary->depth + 1);
}

// Evaluates both sides by recursion, which is why Reduce bounds the depth of the tree. A division
// by zero is not caught: it yields an infinity or NaN that passes on to the result.
double StringToFormula::BinaryOperand::value() const {
    double left = op1 ? op1->value() : 0;
    double right = op2 ? op2->value() : 0;
    switch (operation) {
        case Operation::Multiply:
            return left * right;
        case Operation::Divide:
            return left / right;
        case Operation::Subtract:
            return left - right;
        case Operation::Add:
            return left + right;
        case Operation::Power:
            return std::pow(left, right);
    }
    engine::Log::Error("No case for BinaryOperand " + std::to_string(int(operation)));
    return 0;
}

double StringToFormula::EyeScalarOperand::value() const {
    // The eyes are measured again for each operand, so a formula naming three eye variables makes
    // three passes. A missing formula owner or maker gives all zeros.
    const EyeMeasures m = MeasureEyes(owner ? owner->amoebaMaker.get() : nullptr);
    // The sums below are done in single precision and widened only on return, so the result
    // carries float rounding even though formulas compute in double.
    float v = 0;
    switch (eyeProperty) {
        case EyeProperty::LeftCenterX:
            v = m.leftX;
            break;
        case EyeProperty::LeftCenterY:
            v = m.leftY;
            break;
        case EyeProperty::RightCenterX:
            v = m.rightX;
            break;
        case EyeProperty::RightCenterY:
            v = m.rightY;
            break;
        case EyeProperty::FullCenterX:
            v = m.centerX;
            break;
        case EyeProperty::FullCenterY:
            v = m.centerY;
            break;
        case EyeProperty::FullCenterMaxZ:
            v = m.maxZ;
            break;
        case EyeProperty::FullCenterMinZ:
            v = m.minZ;
            break;
        case EyeProperty::FullBottomX:
            // Bottom lies towards larger x and top towards smaller x. With centerX 0.1 and a left
            // radius of 0.05, the bottom is 0.15 and the top 0.05, and their distance 0.1 is
            // FullHeight.
            v = m.centerX + m.leftRadius;
            break;
        case EyeProperty::FullTopX:
            v = m.centerX - m.leftRadius;
            break;
        case EyeProperty::FullLeftY:
            // Left lies towards larger y, so the left edge adds its radius and the right edge
            // subtracts one. With leftY 0.2, rightY -0.2 and both radii 0.1, the edges are 0.3 and
            // -0.3, and FullWidth is 0.6.
            v = m.leftY + m.leftRadius;
            break;
        case EyeProperty::FullRightY:
            v = m.rightY - m.rightRadius;
            break;
        case EyeProperty::FullWidth:
            v = (m.leftY - m.rightY) + m.leftRadius + m.rightRadius;
            break;
        case EyeProperty::FullHeight:
            v = 2 * m.leftRadius;
            break;
        case EyeProperty::Radius:
            v = m.leftRadius;
            break;
        default:
            engine::Log::Error("No case for EyeScalarOperand " + std::to_string(int(eyeProperty)));
            return 0;
    }
    return double(v);
}

double StringToFormula::SphereScalarOperand::value() const {
    // The local radii are constant and are answered here without a head; the world radii leave the
    // switch and go on to look for one.
    switch (sphereProperty) {
        case SphereProperty::CurrentWorldRadius:
        case SphereProperty::NaturalWorldRadius:
            break;
        case SphereProperty::CurrentLocalRadius:
        case SphereProperty::NaturalLocalRadius:
            return 0.5;
        default:
            engine::Log::Error("No case for SphereScalarOperand " + std::to_string(int(sphereProperty)));
            return 0;
    }
    // The reference is kept between evaluations and looked up again only while it is empty. If the
    // maker has no controller yet, it stays empty, this evaluation gives 0 and the next one tries
    // again.
    if (!sphere.get()) {
        AmoebaMaker* maker = owner ? owner->amoebaMaker.get() : nullptr;
        const AmoebaController* controller = maker ? maker->amoebaController() : nullptr;
        sphere = controller ? controller->head : engine::Ref<AmoebaSphere>();
    }
    const AmoebaSphere* head = sphere.get();
    if (!head) return 0;
    // The natural radius is half the target scale, which matches the local radius of 0.5: a scale
    // of 3 gives 1.5.
    return sphereProperty == SphereProperty::CurrentWorldRadius ? double(head->CurrentRadius())
                                                                : double(head->naturalTargetScale() / 2);
}

StringToFormula::StringToFormula(std::optional<std::string> expression, AmoebaMaker* maker,
                                 AmoebaSphere* sphere)
    : amoebaMaker(maker), amoebaSphere(sphere), _expression(expression) {
    // The member initialiser has already copied the text, so it can be moved from here. The two
    // stacks are only working space; a successful compile ends up in savedEvalOperands and
    // savedEvalOperators. Without a text nothing is compiled until EvalDouble receives one.
    if (expression) {
        OperandStack operands;
        OperatorStack operators;
        ParseFormula(std::move(expression), operands, operators, true);
    }
}

std::vector<std::string> StringToFormula::GetTokens(const std::string& expr) {
    std::vector<std::string> tokens;
    std::string run;
    for (char c : expr) {
        // A space does not end the current run, so "1 2" becomes the single token "12". Other
        // white space, such as a tab, is kept as part of the run.
        if (c == ' ') continue;
        if (std::string_view("()^*/+-").find(c) != std::string_view::npos) {
            if (!run.empty()) tokens.push_back(std::move(run));
            // A string that was moved from has an unspecified value, so it must be emptied before
            // the next run starts.
            run.clear();
            tokens.emplace_back(1, c);
        } else {
            run += c;
        }
    }
    if (!run.empty()) tokens.push_back(std::move(run));
    return tokens;
}

bool StringToFormula::MarkFormulaIsBad() {
    engine::Log::Error("!!!!!!!!!!!!BAD");
    FormulaIsBad = true;
    return false;
}

// Callers must make sure there is an operator and at least two operands, since nothing is checked
// here. The right operand is on top and comes off first; swapping the two pops would turn a-b into
// b-a.
bool StringToFormula::Reduce(OperandStack& operandStack, OperatorStack& operatorStack) {
    const std::string op = std::move(operatorStack.back());
    operatorStack.pop_back();
    auto right = std::move(operandStack.back());
    operandStack.pop_back();
    auto left = std::move(operandStack.back());
    operandStack.pop_back();
    // The rank cannot be -1 here, because ParseFormula pushes a token on the operator stack only
    // after finding its rank.
    auto binary = std::make_unique<BinaryOperand>(this, std::move(left), std::move(right),
                                                  _operations[size_t(RankOf(op))]);
    // A very long chain inside one part would make a tree too deep to walk.
    if (binary->depth > maxOperandDepth) {
        engine::Log::Error("Formula Error: Formula too deep: " + _expression.value_or(""));
        return MarkFormulaIsBad();
    }
    operandStack.push_back(std::move(binary));
    return true;
}

bool StringToFormula::ParseFormula(std::optional<std::string> expr, OperandStack& operandStack,
                                   OperatorStack& operatorStack, bool topMost) {
    // Only the outermost call resets the formula's state. A nested call must leave it alone, or it
    // would clear the nesting count and the bad mark in the middle of a compile.
    if (topMost) {
        FormulaIsBad = false;
        if (!expr) expr = _expression;
        // The text is stored before it is known to compile. EvalDouble can therefore recognise the
        // same bad text later and return 0 without parsing it again.
        _expression = expr;
        operandStack.clear();
        operatorStack.clear();
        // Clearing the saved lists first means that a failed compile leaves nothing of the
        // previous formula to evaluate.
        savedEvalOperands.clear();
        savedEvalOperators.clear();
        nesting_ = 0;
        // Checked before any token is made. Nested parts need no check, as they are cut from a
        // text that has already passed.
        if (expr && expr->size() > maxLength) {
            engine::Log::Error("Formula Error: Formula longer than " + std::to_string(maxLength) +
                               " characters");
            return MarkFormulaIsBad();
        }
    }
    const std::string text = expr.value_or("");
    const std::vector<std::string> tokens = GetTokens(text);
    for (size_t index = 0; index < tokens.size();) {
        const std::string& token = tokens[index];
        if (token == "(") {
            std::optional<std::string> part = GetSubExpression(tokens, index);
            if (!part) {
                engine::Log::Error("Formula Error: No sub expression: " + _expression.value_or(""));
                return MarkFormulaIsBad();
            }
            // The part gets its own stacks, so its operators cannot combine with those outside the
            // brackets; here it comes back as a single finished operand.
            std::unique_ptr<FormulaOperand> operand = FormulaEval(*part, false);
            if (!operand) {
                engine::Log::Error("Formula Error: No sub expression operand: " + _expression.value_or(""));
                return MarkFormulaIsBad();
            }
            operandStack.push_back(std::move(operand));
            continue;  // GetSubExpression moved past the ")"
        }
        if (token == ")") {
            engine::Log::Error("Formula Error: Unmatched closing bracket: " + _expression.value_or(""));
            return MarkFormulaIsBad();
        }
        if (const int rank = RankOf(token); rank >= 0) {
            // The comparison is strict, so equal ranks wait and later group from the right: 8-2-1
            // becomes 8-(2-1) = 7. In 2*3+4 the "+" has rank 1 and "*" rank 3, so 2*3 is reduced
            // first and the result is 10. After this loop the ranks never fall from the bottom of
            // the stack to its top, which is what lets the remaining operators be applied from
            // right to left.
            while (!operatorStack.empty() && RankOf(operatorStack.back()) > rank) {
                // Reached by texts such as "2*+3", where "+" tries to apply "*" while only one
                // operand is there.
                if (operandStack.size() < 2) {
                    engine::Log::Error("Formula Error: operatorStack too small: " + _expression.value_or(""));
                    return MarkFormulaIsBad();
                }
                // Reduce has already logged and marked the failure.
                if (!Reduce(operandStack, operatorStack)) return false;
            }
            operatorStack.push_back(token);
        } else if (std::optional<double> number = ReadNumber(token)) {
            operandStack.push_back(std::make_unique<DoubleOperand>(this, *number));
        } else if (std::unique_ptr<FormulaOperand> variable = GetVariableOperand(token)) {
            operandStack.push_back(std::move(variable));
        } else {
            engine::Log::Error("Formula Error: No variable " + token);
            return MarkFormulaIsBad();
        }
        ++index;
    }
    // Operands and operators must alternate, starting and ending with an operand.
    if (operandStack.size() != operatorStack.size() + 1) {
        FormulaIsBad = true;
        return false;
    }
    if (topMost) {
        // The outermost operators are kept as flat lists instead of being built into a tree, so
        // PerformFinalEvaluation can loop over them without recursion.
        savedEvalOperands = std::move(operandStack);
        savedEvalOperators = std::move(operatorStack);
        operandStack.clear();
        operatorStack.clear();
    }
    return !FormulaIsBad;
}

// Expects `index` to be at a "(". In 2*(1+(3-4))/5 it starts at token 2, returns "1+(3-4)" and
// leaves `index` at 11, the "/". The inner brackets stay in the text, to be resolved when that
// part is compiled in turn.
std::optional<std::string> StringToFormula::GetSubExpression(const std::vector<std::string>& tokens,
                                                             size_t& index) {
    std::string part;
    int depth = 1;
    for (size_t i = index + 1; i < tokens.size(); ++i) {
        if (tokens[i] == "(") ++depth;
        if (tokens[i] == ")") --depth;
        // Tested before the token is appended, so the matching ")" does not become part of the
        // text.
        if (depth == 0) {
            index = i + 1;
            return part;
        }
        part += tokens[i];
    }
    // The tokens ran out before the bracket closed; `index` is left where it was.
    MarkFormulaIsBad();
    return std::nullopt;
}

std::unique_ptr<StringToFormula::FormulaOperand> StringToFormula::FormulaEval(const std::string& expr,
                                                                              bool topMost) {
    if (FormulaIsBad) return nullptr;
    // Each part compiles by recursion; a bound on the nesting keeps any text from exhausting
    // the stack.
    if (nesting_ >= maxNesting) {
        engine::Log::Error("Formula Error: Parentheses nested deeper than " + std::to_string(maxNesting) +
                           ": " + _expression.value_or(""));
        MarkFormulaIsBad();
        return nullptr;
    }
    // Raised and lowered around the parse whether or not it succeeds, so the count is that of the
    // parts currently open, not of all parts in the text.
    ++nesting_;
    OperandStack operands;
    OperatorStack operators;
    const bool compiled = ParseFormula(expr, operands, operators, topMost);
    --nesting_;
    if (!compiled) return nullptr;
    return PerformFormulaEvaluation(operands, operators);
}

// Applies what ParseFormula left on the stacks, from the top down and so from right to left, and
// builds one tree. An operator left without two operands makes the formula bad.
std::unique_ptr<StringToFormula::FormulaOperand> StringToFormula::PerformFormulaEvaluation(
    OperandStack& operandStack, OperatorStack& operatorStack) {
    while (!operatorStack.empty() && operandStack.size() >= 2)
        if (!Reduce(operandStack, operatorStack)) return nullptr;
    if (operatorStack.empty() && !operandStack.empty()) {
        auto result = std::move(operandStack.back());
        operandStack.pop_back();
        return result;
    }
    MarkFormulaIsBad();
    return nullptr;
}

double StringToFormula::PerformFinalEvaluation() {
    const size_t operands = savedEvalOperands.size();
    // A failed compile leaves the saved lists empty, so a bad formula gives 0 here.
    if (operands == 0) return 0;
    if (savedEvalOperators.size() + 1 != operands) {
        MarkFormulaIsBad();
        return 0;
    }
    double a = savedEvalOperands.back()->value();
    // Operator k stands between operands k and k+1, and `a` holds the value of everything to its
    // right. For 10-4+1, `a` starts at 1, becomes 4+1 = 5 and then 10-5 = 5. The decrement inside
    // the condition lets the unsigned index stop after 0 without wrapping into the body.
    for (size_t k = savedEvalOperators.size(); k-- > 0;) {
        const int rank = RankOf(savedEvalOperators[k]);
        if (rank < 0) {
            MarkFormulaIsBad();
            return 0;
        }
        a = _scalarOperations[size_t(rank)](savedEvalOperands[k]->value(), a);
    }
    return a;
}

// Callers can pass the same text each time at little cost, since only a changed text is compiled.
// The result 0 can be a true value or a failure; FormulaIsBad tells them apart.
double StringToFormula::EvalDouble(const std::optional<std::string>& expr) {
    const bool noText = !expr || expr->empty();
    if (noText && (!_expression || _expression->empty())) {
        FormulaIsBad = true;
        return 0;
    }
    OperandStack operands;
    OperatorStack operators;
    // A text that is present but empty also counts as different from a held one: it replaces it
    // and compiles to a bad formula. Only a null leaves the held text in place.
    if (expr && expr != _expression) {
        if (!ParseFormula(expr, operands, operators, true)) return 0;
    } else {
        if (FormulaIsBad) return 0;
        // When `expr` is null, ParseFormula falls back on the held text.
        if (savedEvalOperands.empty() && !ParseFormula(expr, operands, operators, true)) return 0;
    }
    return PerformFinalEvaluation();
}

// Names are matched exactly, including case. The operand records only which measure is wanted, so
// compiling needs neither eyes nor a head.
std::unique_ptr<StringToFormula::FormulaOperand> StringToFormula::GetVariableOperand(
    const std::string& variable) {
    using Eye = EyeScalarOperand::EyeProperty;
    using Sphere = SphereScalarOperand::SphereProperty;
    struct EyeName {
        const char* name;
        Eye property;
    };
    static const EyeName eyeNames[] = {
        {"eyeLeftCenterX", Eye::LeftCenterX},
        {"eyeLeftCenterY", Eye::LeftCenterY},
        {"eyeRightCenterX", Eye::RightCenterX},
        {"eyeRightCenterY", Eye::RightCenterY},
        {"eyeFullCenterX", Eye::FullCenterX},
        {"eyeFullCenterY", Eye::FullCenterY},
        {"eyeFullCenterMaxZ", Eye::FullCenterMaxZ},
        {"eyeFullCenterMinZ", Eye::FullCenterMinZ},
        {"eyeFullBottomX", Eye::FullBottomX},
        {"eyeFullTopX", Eye::FullTopX},
        {"eyeFullLeftY", Eye::FullLeftY},
        {"eyeFullRightY", Eye::FullRightY},
        {"eyeFullWidth", Eye::FullWidth},
        {"eyeFullHeight", Eye::FullHeight},
        {"eyeRadius", Eye::Radius},
    };
    for (const EyeName& eye : eyeNames)
        if (variable == eye.name) return std::make_unique<EyeScalarOperand>(this, eye.property);
    if (variable == "sphereCurrentWorldRadius")
        return std::make_unique<SphereScalarOperand>(this, Sphere::CurrentWorldRadius);
    if (variable == "sphereNaturalWorldRadius")
        return std::make_unique<SphereScalarOperand>(this, Sphere::NaturalWorldRadius);
    // The formula is not marked bad here; ParseFormula does that when it receives no operand.
    engine::Log::Error("Unrecognized variable in GetVariableOperand: " + variable);
    return nullptr;
}

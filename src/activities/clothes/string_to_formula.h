#pragma once
// One placement formula of the clothes catalogue: arithmetic over the wearer's eye and head
// measures, such as "eyeFullCenterX + eyeRadius * 2". A text is compiled once into a sequence of
// operands and operators; every evaluation walks that sequence and reads the measures anew.
//
// The operator rules are the catalogue's own, not the usual ones: the ranks are "-" 0, "+" 1,
// "/" 2, "*" 3, "^" 4, an operator on the stack is applied early only when one of strictly lower
// rank arrives, and what is left is applied from right to left. So 1-2+3 is 1-(2+3) = -4 and
// 6/2*3 is 6/(2*3) = 1. There are no negative number tokens: write (0-1).
//
//   StringToFormula formula("eyeFullWidth * 1.2", maker, head);
//   double width = formula.EvalDouble(std::nullopt);

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

class AmoebaMaker;
class AmoebaSphere;

class StringToFormula {
public:
    class FormulaOperand {
    public:
        explicit FormulaOperand(StringToFormula* formula) : owner(formula) {}
        virtual ~FormulaOperand() = default;
        virtual double value() const { return 0; }

        StringToFormula* owner;
    };

    class DoubleOperand : public FormulaOperand {
    public:
        DoubleOperand(StringToFormula* formula, double number) : FormulaOperand(formula), _value(number) {}
        double value() const override { return _value; }

        double _value;
    };

    class BinaryOperand : public FormulaOperand {
    public:
        enum class Operation { Multiply = 0, Divide = 1, Subtract = 2, Add = 3, Power = 4 };

        BinaryOperand(StringToFormula* formula, std::unique_ptr<FormulaOperand> first,
                      std::unique_ptr<FormulaOperand> second, Operation kind);
        double value() const override;

        std::unique_ptr<FormulaOperand> op1, op2;
        Operation operation;
        int depth = 1;  // levels of binary operands below and including this one
    };

    class EyeScalarOperand : public FormulaOperand {
    public:
        enum class EyeProperty {
            LeftCenterX = 0,
            LeftCenterY = 1,
            RightCenterX = 2,
            RightCenterY = 3,
            FullCenterX = 4,
            FullCenterY = 5,
            FullCenterMaxZ = 6,
            FullCenterMinZ = 7,
            FullBottomX = 8,
            FullTopX = 9,
            FullLeftY = 10,
            FullRightY = 11,
            FullWidth = 12,
            FullHeight = 13,
            Radius = 14,
        };

        EyeScalarOperand(StringToFormula* formula, EyeProperty property)
            : FormulaOperand(formula), eyeProperty(property) {}
        double value() const override;

        EyeProperty eyeProperty;
    };

    class SphereScalarOperand : public FormulaOperand {
    public:
        enum class SphereProperty {
            CurrentWorldRadius = 0,
            NaturalWorldRadius = 1,
            CurrentLocalRadius = 2,
            NaturalLocalRadius = 3,
        };

        SphereScalarOperand(StringToFormula* formula, SphereProperty property)
            : FormulaOperand(formula), sphereProperty(property) {}
        double value() const override;

        // The head sphere, found at the first evaluation and again once it is destroyed.
        mutable engine::Ref<AmoebaSphere> sphere;
        std::string sphereEquation = "head";
        SphereProperty sphereProperty;
    };

    using OperandStack = std::vector<std::unique_ptr<FormulaOperand>>;
    using OperatorStack = std::vector<std::string>;

    // Parentheses nest at most this deep; a deeper text is a bad formula.
    static constexpr int maxNesting = 64;
    // Binary operands nest at most this deep inside one parenthesised part.
    static constexpr int maxOperandDepth = 1024;
    // A number is at most this many characters, and a whole text at most maxLength; a longer one
    // is a bad formula.
    static constexpr size_t maxNumberLength = 64;
    static constexpr size_t maxLength = 16384;

    // Compiles `expression` at once when it is given; an empty text compiles to a bad formula.
    StringToFormula(std::optional<std::string> expression, AmoebaMaker* amoebaMaker,
                    AmoebaSphere* amoebaSphere);
    StringToFormula(const StringToFormula&) = delete;
    StringToFormula& operator=(const StringToFormula&) = delete;

    // The formula's value now; 0 for a bad formula. A text other than the compiled one is
    // compiled first; none evaluates the compiled text.
    double EvalDouble(const std::optional<std::string>& expr);

    const std::optional<std::string>& expression() const { return _expression; }

    // Every space removed; each of "()^*/+-" a token, and each run between them one token.
    static std::vector<std::string> GetTokens(const std::string& expr);
    // Compiles into the two stacks; true when the text compiled.
    bool ParseFormula(std::optional<std::string> expr, OperandStack& operandStack,
                      OperatorStack& operatorStack, bool topMost);
    // A parenthesised part as one operand, or none.
    std::unique_ptr<FormulaOperand> FormulaEval(const std::string& expr, bool topMost);
    std::unique_ptr<FormulaOperand> PerformFormulaEvaluation(OperandStack& operandStack,
                                                             OperatorStack& operatorStack);
    double PerformFinalEvaluation();
    // The text inside the parentheses opened at `index`; `index` moves past the closing one.
    std::optional<std::string> GetSubExpression(const std::vector<std::string>& tokens, size_t& index);
    std::unique_ptr<FormulaOperand> GetVariableOperand(const std::string& variable);
    // Logs and marks the formula bad; always false.
    bool MarkFormulaIsBad();

    engine::Ref<AmoebaMaker> amoebaMaker;
    engine::Ref<AmoebaSphere> amoebaSphere;
    bool FormulaIsBad = false;

    // An operator's index here is its rank; the same index picks its operation in the lists below.
    static const std::array<std::string, 5> _operators;
    static const std::array<BinaryOperand::Operation, 5> _operations;
    static const std::array<std::function<double(double, double)>, 5> _scalarOperations;

    std::vector<std::unique_ptr<FormulaOperand>> savedEvalOperands;
    std::vector<std::string> savedEvalOperators;

private:
    // Pops an operator and its two operands and pushes their binary operand; false when the
    // operand tree grew too deep.
    bool Reduce(OperandStack& operandStack, OperatorStack& operatorStack);

    std::optional<std::string> _expression;
    int nesting_ = 0;
};

namespace StringToFormulaExtensions {

// A new stack with the same elements in the same order, the top on top.
template <class T>
std::vector<T> Clone(const std::vector<T>& stack) {
    return std::vector<T>(stack.begin(), stack.end());
}

}  // namespace StringToFormulaExtensions

// TExprProgram: a compiled expression: the operations in postfix order, the constants they
// push and the names left for the evaluator to look up. The compiler fills it, the
// evaluator runs it, and it owns its arrays.
#pragma once

#include <cstdint>
#include <memory>

/// One postfix operation (three 32-bit fields).
struct TExprOp
{
    enum Kind : int32_t
    {
        kConstant = 0,
        kOperator = 1,
        kVariableByName = 2,
        kVariableById = 3,
        kFunctionByName = 4,
        kFunctionById = 5,
        kParameter = 6,
    };
    /// Operator codes (`index` of a kOperator operation).
    enum OperatorCode : int32_t
    {
        kAdd = 0,
        kSubtract = 1,
        kMultiply = 2,
        kDivide = 3,
        kPower = 4,
        kNegate = 5,
    };

    int32_t kind;
    /// 2 for binary operators, 1 for negation, the argument count of functions, else 0.
    int32_t argCount;
    /// Constant-pool index, operator code, name number, id or parameter number by kind.
    int32_t index;
};

struct TExprProgram
{
    TExprProgram() = default;
    TExprProgram(TExprProgram&&) noexcept = default;
    TExprProgram& operator=(TExprProgram&&) noexcept = default;

    /// Empties the program; the arrays it owned are released.
    void Clear();
    /// Releases the arrays; the same as Clear, kept for the callers that free a program.
    void Free() { Clear(); }

    /// The name of number `index` (kinds 2 and 4), NUL-terminated.
    const char* GetName(int index) const { return names.get() + nameOffsets[index]; }

    int nOps = 0;
    std::unique_ptr<TExprOp[]> ops;
    int nConsts = 0;
    std::unique_ptr<double[]> consts;
    int nNames = 0;
    /// Offset of each name in `names`.
    std::unique_ptr<int[]> nameOffsets;
    /// The names one after the other, each with its terminating NUL.
    std::unique_ptr<char[]> names;
    /// The highest parameter number used + 1; 0 when no parameter is used.
    int nParams = 0;
};

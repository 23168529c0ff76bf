// TExprEval: the stack machine that runs compiled expressions, with the checks for division
// by zero and negative bases under fractional exponents.
#include "foundation/TExprEval.h"

#include <cmath>
#include <vector>

namespace
{

// Runs postfix programs on a value stack: constants, parameters and looked-up variables are
// pushed, operators and functions replace their operands with one result, and the last remaining
// value is popped and returned. The stack belongs to the evaluator and is shared by nested
// evaluations started from a callback, so each run counts depth from its own starting height.
// Malformed operations and arithmetic faults leave through Exception. This object stands in when
// the caller gives no callback; it holds no state, so evaluators can share it.
TExprEval::EvalCallback g_noNames;

} // namespace

double TExprEval::EvalCallback::GetVariableById(int)
{
    throw Exception(Exception::kUndefinedVariable, 0);
}

double TExprEval::EvalCallback::GetVariable(const char*)
{
    throw Exception(Exception::kUndefinedVariable, 0);
}

double TExprEval::EvalCallback::CallFunctionById(int, int, const double*)
{
    throw Exception(Exception::kUndefinedFunction, 0);
}

double TExprEval::EvalCallback::CallFunction(const char*, int, const double*)
{
    throw Exception(Exception::kUndefinedFunction, 0);
}

const char* TExprEval::Exception::GetMessage() const
{
    static const char* const texts[] = {
        "internal expression evaluator error",
        "undefined variable name",
        "undefined function name",
        "division by zero",
        "argument out of domain",
    };
    constexpr int count = static_cast<int>(sizeof(texts) / sizeof(texts[0]));
    // A code outside the table gets the internal error text, so the order of the texts must follow
    // the Code enum.
    return texts[(m_code >= 0 && m_code < count) ? m_code : kInternal];
}

TExprEval::TExprEval(EvalCallback* callback) : m_callback(callback ? callback : &g_noNames)
{
}

double TExprEval::Evaluate(const TExprProgram& program, int nParams, const double* params)
{
    // In a nested evaluation the outer program's pending operands lie below this height. Depth
    // checks are relative to it, so an operation cannot consume them.
    const int base = m_stack.GetCount();
    // Programs come from the compiler; a damaged one is refused rather than read out of
    // bounds.
    auto require = [](bool ok, int opIndex)
    {
        if (!ok)
            throw Exception(Exception::kInternal, opIndex);
    };
    std::vector<double> args;
    for (int i = 0; i < program.nOps; ++i)
    {
        const TExprOp& op = program.ops[i];
        const int depth = m_stack.GetCount() - base;
        switch (op.kind)
        {
        case TExprOp::kConstant:
            require(op.index >= 0 && op.index < program.nConsts, i);
            m_stack.Add(program.consts[op.index]);
            break;
        case TExprOp::kOperator:
        {
            if (op.index == TExprOp::kNegate)
            {
                require(depth >= 1, i);
                double& top = m_stack[m_stack.GetCount() - 1];
                top = -top;
                break;
            }
            require(depth >= 2, i);
            // The right operand was pushed last and comes off first; the left one is then
            // overwritten in place. For 7 - 2 the stack goes from 7, 2 to 5.
            const double right = m_stack[m_stack.GetCount() - 1];
            m_stack.RemoveAt(m_stack.GetCount() - 1);
            double& left = m_stack[m_stack.GetCount() - 1];
            switch (op.index)
            {
            case TExprOp::kAdd:
                left = left + right;
                break;
            case TExprOp::kSubtract:
                left = left - right;
                break;
            case TExprOp::kMultiply:
                left = left * right;
                break;
            case TExprOp::kDivide:
                // Negative zero compares equal to 0.0 and is refused too.
                if (right == 0.0)
                    throw Exception(Exception::kDivisionByZero, i);
                left = left / right;
                break;
            case TExprOp::kPower:
                // The negated comparison also holds for a NaN exponent, so a negative base with
                // NaN is refused. -8 ^ 3 passes, while -8 ^ 0.5 raises the error.
                if (left < 0.0 && !(right == std::floor(right)))
                    throw Exception(Exception::kOutOfDomain, i);
                left = std::pow(left, right);
                break;
            default:
                throw Exception(Exception::kInternal, i);
            }
            break;
        }
        case TExprOp::kFunctionByName:
        case TExprOp::kFunctionById:
        {
            require(op.argCount >= 0 && op.argCount <= depth, i);
            // Only by-name calls index the program's name table; an id goes to the callback
            // unchecked.
            require(op.kind == TExprOp::kFunctionById ||
                        (op.index >= 0 && op.index < program.nNames),
                    i);
            // The callback gets a copy of its arguments: it may evaluate further programs
            // with this evaluator, and the stack they grow may move.
            const int first = m_stack.GetCount() - op.argCount;
            args.assign(m_stack.GetData() + first, m_stack.GetData() + m_stack.GetCount());
            const double result =
                op.kind == TExprOp::kFunctionById
                    ? m_callback->CallFunctionById(op.index, op.argCount, args.data())
                    : m_callback->CallFunction(program.GetName(op.index), op.argCount, args.data());
            // The arguments stay on the stack during the call and give way to the result
            // afterwards. With three values and argCount 2, first is base + 1 and two values
            // remain; with argCount 0 nothing is removed and the depth grows by one.
            m_stack.RemoveAt(first, op.argCount);
            m_stack.Add(result);
            break;
        }
        case TExprOp::kParameter:
            if (op.index < 0 || op.index >= nParams || !params)
                throw Exception(Exception::kInternal, i);
            m_stack.Add(params[op.index]);
            break;
        case TExprOp::kVariableByName:
            require(op.index >= 0 && op.index < program.nNames, i);
            m_stack.Add(m_callback->GetVariable(program.GetName(op.index)));
            break;
        case TExprOp::kVariableById:
            m_stack.Add(m_callback->GetVariableById(op.index));
            break;
        default:
            throw Exception(Exception::kInternal, i);
        }
    }
    // An empty program or one with surplus operands fails here, reported with the index just past
    // the last operation.
    require(m_stack.GetCount() - base == 1, program.nOps);
    const double result = m_stack[m_stack.GetCount() - 1];
    m_stack.RemoveAt(m_stack.GetCount() - 1);
    return result;
}

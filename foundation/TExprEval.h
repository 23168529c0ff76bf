// TExprEval: runs a compiled expression (TExprProgram) on a value stack. Names and functions
// that the compiler left unbound are resolved through an EvalCallback; parameters come from
// the values the caller passes.
#pragma once

#include "foundation/Array.h"
#include "foundation/TEEEBase.h"
#include "foundation/TExprProgram.h"

class TExprEval
{
public:
    /// Values of names and results of functions. The base knows none of them.
    class EvalCallback
    {
    public:
        virtual ~EvalCallback() = default;
        /// The base raises evaluator error 1.
        virtual double GetVariableById(int id);
        /// The base raises evaluator error 1.
        virtual double GetVariable(const char* name);
        /// `args` holds the `argCount` argument values in source order. The base raises
        /// evaluator error 2.
        virtual double CallFunctionById(int id, int argCount, const double* args);
        /// As CallFunctionById, by name. The base raises evaluator error 2.
        virtual double CallFunction(const char* name, int argCount, const double* args);
    };

    /// An evaluation error with its code and the index of the operation that raised it.
    class Exception : public TEEEBase
    {
    public:
        enum Code
        {
            kInternal = 0, ///< a parameter beyond the values given, or a damaged program
            kUndefinedVariable = 1,
            kUndefinedFunction = 2,
            kDivisionByZero = 3,
            kOutOfDomain = 4, ///< negative base with a non-integer exponent, bad argument
        };

        Exception(int code, int opIndex) : m_code(code), m_opIndex(opIndex) {}
        const char* GetMessage() const override;
        int GetCode() const { return m_code; }
        int GetOpIndex() const { return m_opIndex; }

    private:
        int m_code;
        int m_opIndex;
    };

    /// `callback` is not owned; null gives the base callback, which knows no names.
    explicit TExprEval(EvalCallback* callback = nullptr);
    TExprEval(const TExprEval&) = delete;
    TExprEval& operator=(const TExprEval&) = delete;

    /// The value of `program` with `nParams` parameter values. Values already on the stack
    /// stay there, so the callback may evaluate other programs with this evaluator. Throws
    /// Exception, and whatever the callback throws; the stack then keeps what was pushed.
    double Evaluate(const TExprProgram& program, int nParams = 0, const double* params = nullptr);

    /// Values currently on the stack (left there by evaluations that failed).
    int GetStackDepth() const { return m_stack.GetCount(); }

private:
    Array<double> m_stack;
    EvalCallback* m_callback;
};

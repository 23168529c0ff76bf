// CSimpleFEval: the evaluator callback behind numeric fields: the constants "pi", "e" and
// "deg" and ten standard functions, by name regardless of case. EvalFormula evaluates a text
// with it in one call.
#pragma once

#include "foundation/TExprEval.h"

class CSimpleFEval : public TExprEval::EvalCallback
{
public:
    double GetVariable(const char* name) override;
    double CallFunction(const char* name, int argCount, const double* args) override;
};

/// Compiles `text` (names unbound) and evaluates it with CSimpleFEval and no parameters.
/// False for a null text and for any expression error; otherwise stores the value in
/// `value` and gives true. Other exceptions pass through.
[[nodiscard]] bool EvalFormula(const char* text, double& value);

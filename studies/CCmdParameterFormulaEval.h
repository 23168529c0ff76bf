// CCmdParameterFormulaEval: resolves the names of a function parameter's formula: the built-in
// constants and functions, and the independent parameters of the library, each with the value
// the caller set for it (0 until set). Names are compared regardless of letter case.
#pragma once

#include "foundation/CSimpleFEval.h"

#include "platform/CString.h"

#include <vector>

class CCmdParameter;
class CCmdParametersLib;

/// Whether `name` is one of the thirteen built-in words of formulas ("sin", "cos", "tg",
/// "arcsin", "arccos", "arctg", "lg", "ln", "sqrt", "mod", "pi", "e", "deg"), in any case.
bool IsReservedFormulaName(const char* name);

class CCmdParameterFormulaEval : public CSimpleFEval
{
public:
    CCmdParameterFormulaEval() = default;

    /// One entry, value 0, for every independent parameter of the library in its order;
    /// none without a library. The entries borrow the parameters' names.
    void Init(const CCmdParametersLib* library);
    /// Every entry named as the parameter (any case) takes its value at `index`, when it has
    /// one there.
    void SetValueByIndex(const CCmdParameter& parameter, int index);
    /// Every entry named as the parameter (any case) takes `value`.
    void SetValue(const CCmdParameter& parameter, double value);
    /// 1 for a built-in word or an entry's name, in any case; else 0.
    int IsKnownName(const char* name) const;

    /// "pi", "e" and "deg" first, then the first entry of that name; else evaluator error 1.
    double GetVariable(const char* name) override;
    // CallFunction: the built-in functions of CSimpleFEval, with their exact zeros and
    // domain errors.

    /// Compiles `formula` and evaluates it with the values set so far. Throws the compiler's
    /// or the evaluator's exception (a TEEEBase) with its code.
    double Evaluate(const char* formula);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct TEntry
    {
        /// Borrowed from the parameter.
        const CString* name;
        double value;
    };

    const CCmdParametersLib* m_pLibrary = nullptr;
    std::vector<TEntry> m_entries;
};

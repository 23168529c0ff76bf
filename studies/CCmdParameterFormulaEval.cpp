// The formula name resolver of the user parameters.
#include "studies/CCmdParameterFormulaEval.h"

#include "studies/CCmdParameter.h"

#include "foundation/TExprComp.h"

#include <strings.h>

#include <array>

namespace
{
// The name checker rejects these words as parameter names. Only pi, e and deg are values;
// GetVariable tests for those three itself, so a new constant belongs in both places.
constexpr std::array<const char*, 13> kReservedNames = {
    "sin", "cos", "tg", "arcsin", "arccos", "arctg", "lg", "ln", "sqrt", "mod", "pi", "e", "deg"};

bool SameName(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}
} // namespace

bool IsReservedFormulaName(const char* name)
{
    if (!name)
        return false;
    for (const char* reserved : kReservedNames)
        if (SameName(name, reserved))
            return true;
    return false;
}

void CCmdParameterFormulaEval::Init(const CCmdParametersLib* library)
{
    m_pLibrary = library;
    // The entries point at the parameters' own names, so Init must run again once a parameter is
    // added or deleted.
    m_entries.clear();
    if (!library)
        return;
    for (int i = 0; i < library->GetCount(); ++i)
    {
        const CCmdParameter* parameter = library->GetAt(i);
        // A linked or function parameter gets no entry, so a formula naming one ends in
        // kUndefinedVariable.
        if (parameter->dependencyKind == CCmdParameter::kIndependent)
            m_entries.push_back({&parameter->name, 0.0});
    }
}

void CCmdParameterFormulaEval::SetValueByIndex(const CCmdParameter& parameter, int index)
{
    double value = 0.0;
    // An index without a value leaves the entry at what was set before, not at 0.
    if (!parameter.GetValue(index, value))
        return;
    SetValue(parameter, value);
}

void CCmdParameterFormulaEval::SetValue(const CCmdParameter& parameter, double value)
{
    // No stop at the first match: "Width" and "width" both take the value.
    for (TEntry& entry : m_entries)
        if (SameName(*entry.name, parameter.name))
            entry.value = value;
}

int CCmdParameterFormulaEval::IsKnownName(const char* name) const
{
    if (!name)
        return 0;
    if (IsReservedFormulaName(name))
        return 1;
    for (const TEntry& entry : m_entries)
        if (SameName(*entry.name, name))
            return 1;
    return 0;
}

double CCmdParameterFormulaEval::GetVariable(const char* name)
{
    // Tested before the entries, so no parameter can hide a constant.
    if (SameName(name, "pi") || SameName(name, "e") || SameName(name, "deg"))
        return CSimpleFEval::GetVariable(name);
    for (const TEntry& entry : m_entries)
        if (SameName(*entry.name, name))
            return entry.value;
    throw TExprEval::Exception(TExprEval::Exception::kUndefinedVariable, 0);
}

double CCmdParameterFormulaEval::Evaluate(const char* formula)
{
    TExprComp compiler;
    TExprProgram program;
    compiler.Compile(formula ? formula : "", program);
    // The evaluator calls back into GetVariable for each name it meets.
    TExprEval evaluator(this);
    return evaluator.Evaluate(program);
}

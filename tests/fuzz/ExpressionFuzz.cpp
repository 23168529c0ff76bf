// Fuzz target: expression text as numeric fields take it: compiled with names left unbound
// (evaluated with the standard constants and functions) and with "x", "y" and "z" bound to
// parameters; and the same text read as a field, plain or as an expression.
#include "tests/fuzz/FuzzSupport.h"

#include "ui/NumericExchange.h"

#include "foundation/CSimpleFEval.h"
#include "foundation/TExprComp.h"
#include "foundation/TExprEval.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
/// Binds x, y and z to parameters 0 to 2.
class CXyzBinder : public TExprComp::NameCallback
{
public:
    int LookupVariable(const char* name, int& id) override
    {
        static const char* const kNames[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i)
        {
            if (std::strcmp(name, kNames[i]) == 0)
            {
                id = i;
                return 2;
            }
        }
        return 0;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A field's text ends at its first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const chars = text.c_str();

    double value = 0;
    (void)EvalFormula(chars, value);
    // A field takes only finite values.
    for (const bool expressions : {false, true})
        if (ParseFieldText(chars, value, expressions) && !std::isfinite(value))
            __builtin_trap();
    if (ParseDouble(chars, value) && !std::isfinite(value))
        __builtin_trap();

    CXyzBinder binder;
    TExprComp compiler(&binder);
    TExprProgram program;
    try
    {
        compiler.Compile(chars, program);
        CSimpleFEval functions;
        TExprEval evaluator(&functions);
        const double params[3] = {1.5, -2.0, 0.0};
        (void)evaluator.Evaluate(program, 3, params);
        // Too few parameters must be refused, not read past.
        (void)evaluator.Evaluate(program, 1, params);
    }
    catch (const TEEEBase&)
    {
    }
    return 0;
}

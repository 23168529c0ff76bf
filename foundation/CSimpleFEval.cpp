// CSimpleFEval: constants and standard functions for typed expressions. The trigonometric
// functions answer exactly 0 at the multiples of pi where the user expects it, instead of
// the rounding residue of the C library (sin(pi) = 1.2e-16).
#include "foundation/CSimpleFEval.h"

#include "foundation/TExprComp.h"

#include <strings.h>

#include <cmath>

namespace
{

// Supplies the named constants and functions of formulas and evaluates a text in one call.
// EvalFormula compiles the text into a program, then hands the evaluator a CSimpleFEval whose
// GetVariable and CallFunction answer for the names used. Failures leave these through Raise as
// exceptions, which EvalFormula turns into false.
constexpr double kPi = 3.141592653589793;

bool Is(const char* name, const char* known)
{
    return strcasecmp(name, known) == 0;
}

[[noreturn]] void Raise(int code)
{
    throw TExprEval::Exception(code, 0);
}

} // namespace

double CSimpleFEval::GetVariable(const char* name)
{
    if (Is(name, "pi"))
        return kPi;
    if (Is(name, "e"))
        return 2.718281828459045;
    if (Is(name, "deg"))
        return 0.017453292519943295;
    Raise(TExprEval::Exception::kUndefinedVariable);
}

double CSimpleFEval::CallFunction(const char* name, int argCount, const double* args)
{
    // Every function here reads args[0], so a call without arguments is reported as an undefined
    // function. Surplus arguments are ignored.
    if (argCount < 1)
        Raise(TExprEval::Exception::kUndefinedFunction);
    const double x = args[0];
    if (Is(name, "sin"))
        return std::fmod(x, kPi) == 0.0 ? 0.0 : std::sin(x);
    // The shift by kPi / 2 moves the zeros of the cosine onto multiples of kPi: x = kPi / 2
    // becomes kPi, remainder 0.
    if (Is(name, "cos"))
        return std::fmod(x + kPi / 2, kPi) == 0.0 ? 0.0 : std::cos(x);
    if (Is(name, "tg"))
    {
        // The tangent has its poles where the cosine is 0; std::tan would answer with a huge
        // finite number there.
        if (std::fmod(x + kPi / 2, kPi) == 0.0)
            Raise(TExprEval::Exception::kOutOfDomain);
        return std::fmod(x, kPi) == 0.0 ? 0.0 : std::tan(x);
    }
    if (Is(name, "arcsin") || Is(name, "arccos"))
    {
        if (x < -1.0 || x > 1.0)
            Raise(TExprEval::Exception::kOutOfDomain);
        return Is(name, "arcsin") ? std::asin(x) : std::acos(x);
    }
    if (Is(name, "arctg"))
        return std::atan(x);
    if (Is(name, "lg") || Is(name, "ln"))
    {
        if (x <= 0.0)
            Raise(TExprEval::Exception::kOutOfDomain);
        return Is(name, "lg") ? std::log10(x) : std::log(x);
    }
    if (Is(name, "sqrt"))
    {
        if (x < 0.0)
            Raise(TExprEval::Exception::kOutOfDomain);
        return std::sqrt(x);
    }
    if (Is(name, "mod"))
    {
        if (argCount < 2)
            Raise(TExprEval::Exception::kUndefinedFunction);
        // fmod takes the sign of the dividend, so refusing a negative one keeps results from going
        // below 0: mod(7, -3) is 1.
        if (x < 0.0)
            Raise(TExprEval::Exception::kOutOfDomain);
        // A remainder by zero has no value; say so instead of handing on a NaN.
        if (args[1] == 0.0)
            Raise(TExprEval::Exception::kDivisionByZero);
        return std::fmod(x, args[1]);
    }
    Raise(TExprEval::Exception::kUndefinedFunction);
}

bool EvalFormula(const char* text, double& value)
{
    if (!text)
        return false;
    try
    {
        TExprComp compiler;
        TExprProgram program;
        compiler.Compile(text, program);
        CSimpleFEval functions;
        TExprEval evaluator(&functions);
        // The assignment happens only after Evaluate has returned, so a failure leaves the
        // caller's value as it was.
        value = evaluator.Evaluate(program);
        return true;
    }
    catch (const TEEEBase&)
    {
        return false;
    }
}

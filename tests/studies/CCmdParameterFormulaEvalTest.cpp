// The formulas of user parameters: the built-in constants and functions with their exact zeros
// and domain errors, the parameters' values by name in any letter case, and the rules for a
// parameter's name.
#include "studies/CCmdParameterFormulaEval.h"

#include "studies/CCmdParameter.h"
#include "studies/CCmdParameterNameChecker.h"

#include "foundation/TExprComp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Results are compared for exact equality, so the constant needs all the digits of a double.
constexpr double kPi = 3.141592653589793;
// Must differ from each code the evaluator can report, or a failure would look like success.
constexpr int kNoError = -1;

/// The value of a formula, or the code of the evaluator's error (kNoError when none).
struct Outcome
{
    double value = 0.0;
    int error = kNoError;
};

// Turns the evaluator's exception into a code that a table row can state. On an error the value
// stays 0.0. An exception of another type is not caught here and fails the test.
Outcome EvaluateFormula(CCmdParameterFormulaEval& evaluator, const char* formula)
{
    Outcome outcome;
    try
    {
        outcome.value = evaluator.Evaluate(formula);
    }
    catch (const TExprEval::Exception& error)
    {
        outcome.error = error.GetCode();
    }
    return outcome;
}

struct FormulaLibrary
{
    CCmdParametersLib lib;
    // Builds a parameter, hands it to the library and returns the same pointer, so a test can link
    // parameters or set their values in the evaluator afterwards. No test here deletes it.
    CCmdParameter* Add(const char* name, int kind, std::vector<double> values)
    {
        auto* parameter = new CCmdParameter;
        parameter->SetName(name);
        parameter->SetDependencyKind(kind);
        parameter->values = std::move(values);
        lib.Add(parameter);
        return parameter;
    }
};

TEST(CCmdParameterFormulaEvalTest, BuiltInConstantsAndFunctions)
{
    using E = TExprEval::Exception;
    struct Case
    {
        const char* formula;
        double value;
        int error;
    };
    // A wrong number of arguments counts as an unknown function: mod(7) gives the same error as
    // cosh(1). For mod, a negative first argument is a domain error, while a zero divisor is a
    // division by zero.
    const Case cases[] = {
        {"pi", kPi, kNoError},
        {"PI", kPi, kNoError},
        {"e", 2.718281828459045, kNoError},
        {"Deg", 0.017453292519943295, kNoError},
        // Exact zeros where the library leaves a rounding residue.
        {"sin(pi)", 0.0, kNoError},
        {"sin(2*pi)", 0.0, kNoError},
        {"SIN(0)", 0.0, kNoError},
        {"sin(pi/2)", 1.0, kNoError},
        {"cos(pi/2)", 0.0, kNoError},
        {"cos(0)", 1.0, kNoError},
        {"tg(pi)", 0.0, kNoError},
        {"tg(0)", 0.0, kNoError},
        {"tg(pi/2)", 0.0, E::kOutOfDomain},
        {"arcsin(1)", std::asin(1.0), kNoError},
        {"arcsin(1.5)", 0.0, E::kOutOfDomain},
        {"arccos(-1)", std::acos(-1.0), kNoError},
        {"arccos(-1.01)", 0.0, E::kOutOfDomain},
        {"arctg(1)", std::atan(1.0), kNoError},
        {"lg(1000)", 3.0, kNoError},
        {"lg(0)", 0.0, E::kOutOfDomain},
        {"ln(e)", 1.0, kNoError},
        {"ln(-1)", 0.0, E::kOutOfDomain},
        {"sqrt(16)", 4.0, kNoError},
        {"sqrt(0)", 0.0, kNoError},
        {"sqrt(-1)", 0.0, E::kOutOfDomain},
        {"mod(7,3)", 1.0, kNoError},
        {"mod(-7,3)", 0.0, E::kOutOfDomain},
        {"mod(7)", 0.0, E::kUndefinedFunction},
        // A remainder by zero has no value.
        {"mod(7,0)", 0.0, E::kDivisionByZero},
        {"cosh(1)", 0.0, E::kUndefinedFunction},
        {"nothing+1", 0.0, E::kUndefinedVariable},
    };
    // One evaluator serves all rows, so a formula that fails must leave it fit for the next:
    // arctg(1) has to succeed right after arccos(-1.01).
    CCmdParameterFormulaEval evaluator;
    // Without a library only the built-in names exist, which makes "nothing" an undefined
    // variable.
    evaluator.Init(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formula);
        const Outcome outcome = EvaluateFormula(evaluator, c.formula);
        EXPECT_EQ(outcome.error, c.error);
        if (c.error == kNoError)
        {
            // Exact comparison is intended: the usual sine of the double nearest pi is about
            // 1.2e-16, and that must fail against 0. Rows with an error skip this, as their 0.0 is
            // only a filler.
            EXPECT_EQ(outcome.value, c.value);
        }
    }
}

TEST(CCmdParameterFormulaEvalTest, IndependentParametersByNameInAnyCase)
{
    FormulaLibrary p;
    CCmdParameter* width = p.Add("width", CCmdParameter::kIndependent, {0.1, 0.2, 0.3});
    CCmdParameter* height = p.Add("Height", CCmdParameter::kIndependent, {1.0, 2.0});
    CCmdParameter* linked = p.Add("lnk", CCmdParameter::kLinked, {5.0, 6.0, 7.0});
    p.Add("fn", CCmdParameter::kFunction, {});
    // The link is entered on both sides, the master in the linked parameter and the dependent in
    // its master.
    linked->AddMaster(width);
    width->AddDependent(linked);

    CCmdParameterFormulaEval evaluator;
    evaluator.Init(&p.lib);
    // Only the independent parameters take part, and they start at 0.
    EXPECT_EQ(evaluator.GetEntryCount(), 2);
    EXPECT_EQ(EvaluateFormula(evaluator, "WIDTH+height").value, 0.0);
    EXPECT_EQ(EvaluateFormula(evaluator, "lnk").error, TExprEval::Exception::kUndefinedVariable);
    EXPECT_EQ(EvaluateFormula(evaluator, "fn").error, TExprEval::Exception::kUndefinedVariable);

    struct Case
    {
        int index;
        double expected;
    };
    // A linked parameter takes the value at its master's position: the cases step through
    // the positions of width and set height at the same index when it has one.
    const Case cases[] = {{0, 0.1 * 2 + 1.0}, {1, 0.2 * 2 + 2.0}, {2, 0.3 * 2 + 2.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        evaluator.SetValueByIndex(*width, c.index);
        // Height has only two values, so at index 2 this call changes nothing and 2.0 stays from
        // the round before: 0.3 * 2 + 2.0. The rows therefore depend on running in this order.
        evaluator.SetValueByIndex(*height, c.index);
        EXPECT_EQ(EvaluateFormula(evaluator, "Width*2+HEIGHT").value, c.expected);
        double linkedValue = 0.0;
        ASSERT_EQ(linked->GetValue(c.index, linkedValue), 1);
        // Overwrites the evaluator's entry for width, not the parameter's own list. The next round
        // sets the entry from that list again, so 0.2 and 0.3 are still found there.
        evaluator.SetValue(*width, linkedValue);
        EXPECT_EQ(EvaluateFormula(evaluator, "width").value, linkedValue);
    }
    // An index past the values leaves the entry alone.
    evaluator.SetValue(*height, 9.0);
    evaluator.SetValueByIndex(*height, 5);
    EXPECT_EQ(EvaluateFormula(evaluator, "height").value, 9.0);

    // Known names are the built-in ones and the independent parameters, in any letter case. The
    // linked parameter is not known, just as it cannot be used in a formula.
    EXPECT_EQ(evaluator.IsKnownName("HEIGHT"), 1);
    EXPECT_EQ(evaluator.IsKnownName("Arctg"), 1);
    EXPECT_EQ(evaluator.IsKnownName("lnk"), 0);
    EXPECT_EQ(evaluator.IsKnownName(""), 0);
    // The built-in constants come before a parameter's entry.
    EXPECT_EQ(evaluator.GetVariable("pi"), kPi);
}

TEST(CCmdParameterFormulaEvalTest, ErrorsNeverLeaveTheCaller)
{
    // A compile error is a TEEEBase like the evaluator's: one catch serves both.
    CCmdParameterFormulaEval evaluator;
    evaluator.Init(nullptr);
    // The first three formulas are incomplete as text; the last three are well formed and fail on
    // a value or an unknown name. Catching the common base has to cover both groups.
    for (const char* formula : {"", "(", "2*", "1/0", "sqrt(-1)", "x"})
    {
        SCOPED_TRACE(formula);
        EXPECT_THROW(evaluator.Evaluate(formula), TEEEBase);
    }
}

TEST(CCmdParameterNameCheckerTest, ValidNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // A name starts with a letter or underscore, and bytes outside ASCII are accepted. Built-in
    // names are reserved in any letter case, but only as whole names: "Sin" is refused and "sine"
    // is allowed. Null and empty names are invalid, not an error.
    const Case cases[] = {
        {"x1", true},      {"_t", true},     {"Width", true},   {"sine", true},
        {"t\xc3\xa9", true}, {nullptr, false}, {"", false},       {"1x", false},
        {"9", false},      {"a b", false},   {"a\tb", false},   {"a.b", false},
        {"a\\b", false},   {"Sin", false},   {"PI", false},     {"deg", false},
        {"mod", false},    {"e", false},
    };
    // Validity depends on the text alone, so the checker needs neither a library nor a parameter.
    const CCmdParameterNameChecker checker(nullptr, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(checker.IsValidName(c.name), c.valid);
        // The call through the interface must give the same answer as the direct one.
        EXPECT_EQ(static_cast<const INameChecker&>(checker).IsValid(c.name), c.valid);
    }
    // Each sign is placed between two letters, so a refusal comes from the sign itself and not
    // from a bad first character.
    for (const char c : std::string("+-*/^(),;:?![]{}~%&|<>="))
    {
        const std::string name = std::string("a") + c + "b";
        EXPECT_FALSE(checker.IsValidName(name.c_str())) << name;
    }
}

TEST(CCmdParameterNameCheckerTest, UniqueNames)
{
    FormulaLibrary p;
    CCmdParameter* width = p.Add("width", 0, {});
    p.Add("height", 0, {});
    const CCmdParameterNameChecker noLibrary(nullptr, nullptr);
    const CCmdParameterNameChecker adding(&p.lib, nullptr);
    // The second argument is the parameter being edited. It is left out of the search, so width
    // may keep its own name but may not take that of height. When adding, null is passed and all
    // parameters count.
    const CCmdParameterNameChecker editingWidth(&p.lib, width);
    EXPECT_TRUE(noLibrary.IsUniqueName("width"));
    EXPECT_FALSE(adding.IsUniqueName("width"));
    // Uniqueness compares letter case, so "Width" is free beside "width".
    EXPECT_TRUE(adding.IsUniqueName("Width"));
    EXPECT_TRUE(adding.IsUniqueName("depth"));
    EXPECT_TRUE(editingWidth.IsUniqueName("width"));
    EXPECT_FALSE(editingWidth.IsUniqueName("height"));
}
} // namespace

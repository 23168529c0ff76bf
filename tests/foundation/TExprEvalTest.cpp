// TExprEval: arithmetic and its errors with operation indexes, parameters, callbacks by
// name and by id, the stack shared by nested evaluations, and damaged programs.
#include "foundation/TExprEval.h"

#include "foundation/TExprComp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

// A syntax error leaves here as TExprComp::Exception, which EvalError does not catch, so a
// mistyped expression fails its test instead of passing for an evaluator error.
TExprProgram Compile(const char* text, TExprComp::NameCallback* binder = nullptr)
{
    TExprComp compiler(binder);
    TExprProgram program;
    compiler.Compile(text, program);
    return program;
}

/// Variables "x" = 3 and "nan"; "sum" adds its arguments; "two" (id 2) = 2; by id, function 1
/// gives its argument count. "deep" evaluates a long program on the same evaluator before it
/// reads its arguments.
class Callback : public TExprEval::EvalCallback
{
public:
    double GetVariable(const char* name) override
    {
        const std::string n(name);
        if (n == "x")
            return 3.0;
        if (n == "nan")
            return std::numeric_limits<double>::quiet_NaN();
        // Names not handled here go to the base callback, which raises the undefined-variable
        // error: "y+1" ends with code 1.
        return EvalCallback::GetVariable(name);
    }
    double GetVariableById(int id) override
    {
        return id == 2 ? 2.0 : EvalCallback::GetVariableById(id);
    }
    double CallFunction(const char* name, int argCount, const double* args) override
    {
        const std::string n(name);
        if (n == "deep")
        {
            // The parentheses nest to the right, so the postfix form pushes the twenty constants
            // before the first addition; 1 + 2 + ... + 20 = 210.
            const TExprProgram nested =
                Compile("1+(2+(3+(4+(5+(6+(7+(8+(9+(10+(11+(12+(13+(14+(15+("
                        "16+(17+(18+(19+20))))))))))))))))))");
            EXPECT_EQ(evaluator->Evaluate(nested), 210.0);
        }
        if (n == "sum" || n == "deep")
        {
            // For "deep" the arguments are read after the nested run, so a wrong sum would show
            // that `args` did not survive the growth of the stack.
            double s = 0;
            for (int i = 0; i < argCount; ++i)
                s += args[i];
            return s;
        }
        return EvalCallback::CallFunction(name, argCount, args);
    }
    double CallFunctionById(int id, int argCount, const double* args) override
    {
        return id == 1 ? argCount : EvalCallback::CallFunctionById(id, argCount, args);
    }
    TExprEval* evaluator = nullptr;
};

/// Binds "two" to id 2, "count" to function id 1, and "p0", "p1" to parameters.
class Binder : public TExprComp::NameCallback
{
public:
    // The result selects the operation compiled: 1 reads a variable by the id stored in `id`, 2
    // reads the parameter with that index, and 0 keeps the name for GetVariable at run time.
    int LookupVariable(const char* name, int& id) override
    {
        const std::string n(name);
        if (n == "two")
            return id = 2, 1;
        // The comma expression stores the digit and then returns 2, so "p1" sets `id` to 1.
        if (n == "p0" || n == "p1")
            return id = n[1] - '0', 2;
        return 0;
    }
    int LookupFunction(const char* name, int, int& id) override
    {
        return std::string(name) == "count" ? (id = 1, 1) : 0;
    }
};

} // namespace

// `callback` is declared before `evaluator`, which takes its address; the link back is set in the
// constructor body, once both exist. "deep" dereferences that link.
class TExprEvalTest : public testing::Test
{
protected:
    TExprEvalTest() { callback.evaluator = &evaluator; }

    double Eval(const char* text, int nParams = 0, const double* params = nullptr)
    {
        return evaluator.Evaluate(Compile(text, &binder), nParams, params);
    }
    /// The evaluator error of `text` as (code, operation index); (-1, -1) when none.
    std::pair<int, int> EvalError(const char* text)
    {
        // Catches evaluator errors alone; anything else thrown ends the test as a failure.
        try
        {
            Eval(text);
        }
        catch (const TExprEval::Exception& e)
        {
            return {e.GetCode(), e.GetOpIndex()};
        }
        return {-1, -1};
    }

    Binder binder;
    Callback callback;
    TExprEval evaluator{&callback};
};

TEST_F(TExprEvalTest, Arithmetic)
{
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and negation applies after the power, so
    // -2^2 is -4.
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {
        {"0x1F", 31},        {"1.5e3", 1500},  {".5", 0.5},         {"2^3^2", 64},   {"-2^2", -4},
        {"2^-1", 0.5},       {"1-2-3", -4},    {"2+3*4", 14},       {"(2+3)*4", 20}, {"-2+3", 1},
        {"2*-3", -6},        {"2--3", 5},      {"+2", 2},           {"8/2/2", 2},    {"2^3*2", 16},
        {"--2", 2},          {"(-8)^3", -512}, {"(-8)^0", 1},       {"0^0", 1},      {"x*x", 9},
        {"sum(1,2,3)+1", 7}, {"two*two", 4},   {"count(7,8,9)", 3}, {"0x0", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Eval(c.text), c.value);
    }
    // A successful evaluation takes its result off the stack too, so nothing may remain after the
    // whole table.
    EXPECT_EQ(evaluator.GetStackDepth(), 0);
}

TEST_F(TExprEvalTest, ErrorsCarryTheOperationIndex)
{
    // Operation indexes count postfix operations from 0. In "x/(x-3)" the divisor is 3 - 3 = 0 and
    // the division is operation 4. "two+three" reports 0 although `three` is operation 1, because
    // its error comes from the callback.
    struct Case
    {
        const char* text;
        int code;
        int opIndex;
    } cases[] = {
        {"1/0", 3, 2},                           // 1 0 /
        {"0/0", 3, 2},        {"x/(x-3)", 3, 4}, // x x 3 - /
        {"(-8)^(1/3)", 4, 5},                    // 8 ~ 1 3 / ^
        {"(-2)^nan", 4, 3},                      // a NaN exponent is no integer
        {"y+1", 1, 0},                           // the base callback's errors carry index 0
        {"two+three", 1, 0},  {"nosuch(1)", 2, 0}, {"p1", 0, 0}, // no parameter values given
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EvalError(c.text), std::make_pair(c.code, c.opIndex));
    }
}

TEST_F(TExprEvalTest, NaNDivisorDividesAndNegativeBaseTakesIntegerExponents)
{
    // NaN does not compare equal to zero, so the division goes ahead; the result needs isnan
    // because NaN is unequal even to itself.
    EXPECT_TRUE(std::isnan(Eval("1/nan")));
    EXPECT_EQ(Eval("(-2)^-2"), 0.25);
    EXPECT_EQ(Eval("2^0.5"), std::sqrt(2.0));
}

TEST_F(TExprEvalTest, Parameters)
{
    const double values[] = {10.0, 4.0};
    EXPECT_EQ(Eval("p0 - p1", 2, values), 6.0);
    // The count is the highest parameter index plus one, not the number of parameters used: p1
    // alone still needs two values.
    EXPECT_EQ(Compile("p1 * 2", &binder).nParams, 2);
    EXPECT_THROW(Eval("p0 - p1", 1, values), TExprEval::Exception);
}

TEST_F(TExprEvalTest, StackIsSharedByNestedAndRepeatedEvaluations)
{
    // "deep" runs a program that grows the shared stack past its first storage while the
    // outer call's arguments lie on it.
    EXPECT_EQ(Eval("2 * deep(1, 2, 3, 4)"), 20.0);
    EXPECT_EQ(evaluator.GetStackDepth(), 0);

    // A failed evaluation leaves what it pushed; later results are unaffected.
    EXPECT_THROW(Eval("5 + 1/0"), TExprEval::Exception);
    // "5 + 1/0" stops at the division with at least the 5 still stacked. The depth is recorded,
    // not fixed as a number, and the next evaluation must work above it and return to it.
    const int left = evaluator.GetStackDepth();
    EXPECT_GT(left, 0);
    EXPECT_EQ(Eval("x + 1"), 4.0);
    EXPECT_EQ(evaluator.GetStackDepth(), left);
}

TEST_F(TExprEvalTest, DamagedProgramsAreRefused)
{
    // The program damaged is 1 2 +, with two constants and no names. An operation's fields are
    // kind, argument count and index, so {kFunctionById, 9, 1} claims nine arguments for function
    // 1 with one value stacked.
    struct Case
    {
        const char* what;
        void (*damage)(TExprProgram&);
    } cases[] = {
        {"constant index", [](TExprProgram& p) { p.ops[0].index = 5; }},
        {"operand missing",
         [](TExprProgram& p) {
             p.ops[0] = {TExprOp::kOperator, 2, 0};
         }},
        {"unknown operator", [](TExprProgram& p) { p.ops[2].index = 9; }},
        {"unknown kind", [](TExprProgram& p) { p.ops[1].kind = 42; }},
        {"name index",
         [](TExprProgram& p) {
             p.ops[1] = {TExprOp::kVariableByName, 0, 3};
         }},
        {"too many arguments",
         [](TExprProgram& p) {
             p.ops[1] = {TExprOp::kFunctionById, 9, 1};
         }},
        {"empty", [](TExprProgram& p) { p.nOps = 0; }},
        {"values left over", [](TExprProgram& p) { p.nOps = 2; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Compiled afresh for each case so that damage does not add up. The evaluator is shared,
        // so values left by an earlier failure must not stand in for missing operands.
        TExprProgram program = Compile("1 + 2");
        c.damage(program);
        try
        {
            evaluator.Evaluate(program);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        }
        catch (const TExprEval::Exception& e)
        {
            EXPECT_EQ(e.GetCode(), TExprEval::Exception::kInternal);
        }
    }
}

TEST_F(TExprEvalTest, Messages)
{
    // Codes outside 0 to 4, negative ones included, fall back to the internal error text.
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "internal expression evaluator error"},
        {1, "undefined variable name"},
        {2, "undefined function name"},
        {3, "division by zero"},
        {4, "argument out of domain"},
        {5, "internal expression evaluator error"},
        {-3, "internal expression evaluator error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(TExprEval::Exception(c.code, 0).GetMessage(), c.text);
    }
}

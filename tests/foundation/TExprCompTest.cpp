// TExprComp: compile errors with their codes and offsets, the postfix output, pooling of
// constants and names, name binding, and the limits of the token fields.
#include "foundation/TExprComp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// Compiles and returns the compile error, or -1 (offset -1) when the text compiles.
std::pair<int, int> CompileError(const std::string& text, TExprComp::NameCallback* binder = nullptr)
{
    TExprComp compiler(binder);
    TExprProgram program;
    try
    {
        compiler.Compile(text.c_str(), program);
    }
    catch (const TExprComp::Exception& e)
    {
        return {e.GetCode(), e.GetOffset()};
    }
    return {-1, -1};
}

/// The program in a readable postfix form: numbers, names (#id, $parameter), operators
/// (~ for negation) and calls as name/argument count.
std::string Postfix(const TExprProgram& p)
{
    std::string out;
    for (int i = 0; i < p.nOps; ++i)
    {
        const TExprOp& op = p.ops[i];
        if (!out.empty())
            out += ' ';
        switch (op.kind)
        {
        case TExprOp::kConstant:
        {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", p.consts[op.index]);
            out += buf;
            break;
        }
        case TExprOp::kOperator:
            out += "+-*/^~"[op.index];
            break;
        case TExprOp::kVariableByName:
            out += p.GetName(op.index);
            break;
        case TExprOp::kVariableById:
            out += "#" + std::to_string(op.index);
            break;
        case TExprOp::kParameter:
            out += "$" + std::to_string(op.index);
            break;
        case TExprOp::kFunctionByName:
            out += std::string(p.GetName(op.index)) + "/" + std::to_string(op.argCount);
            break;
        case TExprOp::kFunctionById:
            out += "#" + std::to_string(op.index) + "/" + std::to_string(op.argCount);
            break;
        }
    }
    return out;
}

std::string Compiled(const char* text, TExprComp::NameCallback* binder = nullptr)
{
    TExprComp compiler(binder);
    TExprProgram program;
    compiler.Compile(text, program);
    return Postfix(program);
}

/// "a" and "g" are bound to ids, "p" and "q" are parameters 2 and 0.
class Binder : public TExprComp::NameCallback
{
public:
    int LookupVariable(const char* name, int& id) override
    {
        const std::string n(name);
        if (n == "a")
            return id = 7, 1;
        if (n == "p")
            return id = 2, 2;
        if (n == "q")
            return id = 0, 2;
        if (n == "zz")
            throw TExprComp::Exception(TExprComp::Exception::kUndefinedVariable, 0);
        return 0;
    }
    int LookupFunction(const char* name, int argCount, int& id) override
    {
        lastArgCount = argCount;
        if (std::string(name) == "g")
            return id = 3, 1;
        return 0;
    }
    int lastArgCount = -1;
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(TExprCompTest, ErrorCodesAndOffsets)
{
    struct Case
    {
        const char* text;
        int code;
        int offset;
    } cases[] = {
        // missing operand: the end token reports offset 0, others the offset past them
        {"", 6, 0},
        {" \t\r\n ", 6, 0},
        {"2+", 6, 0},
        {"()", 6, 2},
        {"f()", 6, 3},
        {"f(1,)", 6, 5},
        {"(2*)", 6, 4},
        // missing operator
        {"2 3", 7, 3},
        {"2(3)", 7, 2},
        {"1.2.3", 7, 5},
        {"a b", 7, 3},
        {"2 f(1)", 7, 3},
        {"(1)(2)", 7, 4},
        // misplaced operator or parenthesis, text left over
        {"a)", 0, 2},
        {"a,b", 0, 2},
        {"*2", 0, 1},
        {"2*/3", 0, 3},
        {"^", 0, 1},
        {"(2", 0, 0},
        {"f(2", 0, 0},
        {"f(2,3", 0, 0},
        // characters
        {"2;3", 2, 1},
        {"2 \xC3\xA9", 2, 2},
        {"a = 1", 2, 2},
        // numbers
        {"2x", 1, 0},
        {"1 + 1e5x", 1, 4},
        {"3 + .", 1, 4},
        {"0x", 1, 0},
        {"0xG", 1, 0},
        {"0x1g", 1, 0},
        {"0x100000000", 1, 0},
        {"1e999", 1, 0},
        {"1e", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CompileError(c.text), std::make_pair(c.code, c.offset));
    }
}

TEST(TExprCompTest, PostfixOrderFollowsPrecedence)
{
    struct Case
    {
        const char* text;
        const char* postfix;
    } cases[] = {
        {"a - b - c", "a b - c -"},
        {"a + b * c", "a b c * +"},
        {"a * b + c", "a b * c +"},
        {"2 ^ 3 ^ 2", "2 3 ^ 2 ^"}, // left-associative, also for powers
        {"-a ^ b", "a b ^ ~"},
        {"-a * b", "a b * ~"},
        {"-a + b", "a ~ b +"},
        {"a * -b", "a b ~ *"},
        {"a ^ -b", "a b ~ ^"},
        {"a - -b", "a b ~ -"},
        {"- - a", "a ~ ~"},
        {"+a", "a"},
        {"a * -b ^ c", "a b c ^ ~ *"},
        {"(a + b) * c", "a b + c *"},
        {"a * (b + c)", "a b c + *"},
        {"f(a, b + 1) * 2", "a b 1 + f/2 2 *"},
        {"f(g(a), (b))", "a g/1 b f/2"},
        {"2 * f(x)", "2 x f/1 *"},
        {"a / b / c", "a b / c /"},
        {"0x1F + 1.5e3 + .5 + 0XfF", "31 1500 + 0.5 + 255 +"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Compiled(c.text), c.postfix);
    }
}

TEST(TExprCompTest, ConstantsAndNamesArePooled)
{
    TExprComp compiler;
    TExprProgram program;
    compiler.Compile("2*pi+2*pi", program);
    EXPECT_EQ(program.nOps, 7);
    ASSERT_EQ(program.nConsts, 1);
    EXPECT_EQ(program.consts[0], 2.0);
    ASSERT_EQ(program.nNames, 1);
    EXPECT_STREQ(program.GetName(0), "pi");
    EXPECT_EQ(program.nParams, 0);

    // Names match exactly, case included; "2.0" and "2" are the same constant.
    compiler.Compile("Pi + pi + 2.0 + 2", program);
    EXPECT_EQ(program.nConsts, 1);
    EXPECT_EQ(program.nNames, 2);
}

TEST(TExprCompTest, BinderBindsNamesAndOutputKeepsOnlyNamesInUse)
{
    Binder binder;
    EXPECT_EQ(Compiled("b + a + f(p, b) + c + g(q, 1, 2)", &binder),
              "b #7 + $2 b f/2 + c + $0 1 2 #3/3 +");
    EXPECT_EQ(binder.lastArgCount, 3);

    TExprComp compiler(&binder);
    TExprProgram program;
    compiler.Compile("b + a + f(p, b) + c", program);
    // The compiler saw a, b, c, f and p; the program keeps b, f and c, numbered by first use.
    EXPECT_EQ(compiler.GetNameCount(), 5);
    ASSERT_EQ(program.nNames, 3);
    EXPECT_STREQ(program.GetName(0), "b");
    EXPECT_STREQ(program.GetName(1), "f");
    EXPECT_STREQ(program.GetName(2), "c");
    EXPECT_EQ(program.nParams, 3);

    // A binder may refuse a name with an error of its own.
    EXPECT_EQ(CompileError("1 + zz", &binder).first, TExprComp::Exception::kUndefinedVariable);
}

TEST(TExprCompTest, FailedCompileLeavesTheProgram)
{
    TExprComp compiler;
    TExprProgram program;
    compiler.Compile("x + 1", program);
    EXPECT_THROW(compiler.Compile("x +", program), TExprComp::Exception);
    EXPECT_EQ(Postfix(program), "x 1 +");
    // The compiler is reusable after an error.
    compiler.Compile("y", program);
    EXPECT_EQ(Postfix(program), "y");
}

TEST(TExprCompTest, TokensPackKindIndexAndOffset)
{
    TExprComp compiler;
    EXPECT_EQ(compiler.Tokenize("  ab + 2.5)", true), 5);
    const Array<int>& t = compiler.GetTokens();
    struct Want
    {
        int kind;
        int index;
        int offset;
    } want[] = {{2, 0, 4}, {3, 0, 6}, {1, 0, 10}, {3, 6, 11}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(TExprComp::TokenKindOf(t[i]), want[i].kind);
        EXPECT_EQ(TExprComp::TokenIndexOf(t[i]), want[i].index);
        EXPECT_EQ(TExprComp::TokenOffsetOf(t[i]), want[i].offset);
    }
    EXPECT_EQ(t[4], 0);
    // The largest values still come back as they went in.
    const int last = TExprComp::MakeToken(1, 2047, 65535);
    EXPECT_EQ(TExprComp::TokenIndexOf(last), 2047);
    EXPECT_EQ(TExprComp::TokenOffsetOf(last), 65535);
}

TEST(TExprCompTest, PoolsAndOffsetsBeyondTheTokenFieldsAreRefused)
{
    // 2048 distinct constants fit the 12-bit index; the next one does not.
    std::string sum = "0";
    for (int i = 1; i < 2048; ++i)
        sum += "+" + std::to_string(i);
    TExprComp compiler;
    TExprProgram program;
    compiler.Compile(sum.c_str(), program);
    EXPECT_EQ(program.nConsts, 2048);
    EXPECT_EQ(program.consts[program.ops[program.nOps - 2].index], 2047.0);
    EXPECT_EQ(CompileError(sum + "+2048"), std::make_pair(9, static_cast<int>(sum.size()) + 1));
    EXPECT_EQ(CompileError(sum + "+2047+0"), std::make_pair(-1, -1)); // pooled, no new entry

    std::string names = "n0";
    for (int i = 1; i < 2048; ++i)
        names += "+n" + std::to_string(i);
    EXPECT_EQ(CompileError(names), std::make_pair(-1, -1));
    EXPECT_EQ(CompileError(names + "+n0+m"), std::make_pair(9, static_cast<int>(names.size()) + 4));

    // Offsets are 16-bit: a token ending beyond 65535 characters is refused.
    const std::string fits = "1" + Repeat("+1", 32767);
    ASSERT_EQ(fits.size(), 65535u);
    EXPECT_EQ(CompileError(fits), std::make_pair(-1, -1));
    EXPECT_EQ(CompileError(fits + "+1"), std::make_pair(9, 65535));
    EXPECT_EQ(CompileError(fits + "   "), std::make_pair(-1, -1)); // trailing blanks are no token
}

TEST(TExprCompTest, NestingDepthIsLimited)
{
    const int max = TExprComp::kMaxNesting;
    EXPECT_EQ(CompileError(Repeat("(", max) + "1" + Repeat(")", max)), std::make_pair(-1, -1));
    EXPECT_EQ(CompileError(Repeat("(", max + 1) + "1" + Repeat(")", max + 1)),
              std::make_pair(9, max + 1));
    EXPECT_EQ(CompileError(Repeat("f(", max) + "1" + Repeat(")", max)), std::make_pair(-1, -1));
    EXPECT_EQ(CompileError(Repeat("f(", max + 1) + "1" + Repeat(")", max + 1)),
              std::make_pair(9, 2 * (max + 1)));
    // Text far beyond any sensible depth fails cleanly instead of exhausting the stack.
    EXPECT_EQ(CompileError(Repeat("(", 60000)).first, 9);
}

TEST(TExprCompTest, Messages)
{
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "internal expression compiler error"},
        {1, "invalid constant format"},
        {2, "invalid symbol"},
        {3, "invalid name format"},
        {4, "undefined variable name"},
        {5, "undefined function name"},
        {6, "missing operand"},
        {7, "missing operator"},
        {8, "misplaced operand"},
        {9, "expression too long or too complex"},
        {10, "internal expression compiler error"},
        {-1, "internal expression compiler error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const TExprComp::Exception e(c.code, 0);
        EXPECT_STREQ(e.GetMessage(), c.text);
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_STREQ(static_cast<const TEEEBase&>(e).GetMessage(), c.text);
    }
    EXPECT_STREQ(TEEEBase().GetMessage(), "Expression error");
}

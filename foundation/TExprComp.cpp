// TExprComp: tokenizer, operator-precedence parser and output step of the expression
// compiler. The parser keeps the operation list in postfix order at every moment: operands
// go in at an insertion point, and operators still waiting for their right operand sit
// behind it.
#include "foundation/TExprComp.h"

#include "platform/NumberText.h"

#include "platform/CLocaleScope.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// Turns the text of an expression into a TExprProgram: operations in postfix order that refer to
// constants and names by index. Compile empties the working arrays, Tokenize fills m_tokens and
// the two pools, Parse turns the tokens into m_ops and asks the binder about names on the way, and
// Output copies the result. The arrays are members shared by these steps, so one compiler object
// handles one text at a time. Syntax errors leave as exceptions with a code and a text offset, and
// a failed compile leaves the target program as it was.
TExprComp::NameCallback g_defaultBinder;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c)
{
    return IsLetter(c) || c == '_' || c == '$' || c == '#' || c == '@';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}


/// Characters that may directly follow a number.
bool MayFollowNumber(char c)
{
    // The set is wider than the operators Tokenize knows: "5!" passes here and is then refused as
    // an invalid symbol at the "!", while "5x" is refused as a bad constant at the 5.
    return c == '\0' || IsBlank(c) || std::strchr("+-*/^(),;:?![]{}!~%&|<>=.", c) != nullptr;
}

// A character's position here becomes the index of its token, and for the five arithmetic signs it
// goes on unchanged as the operator code of the operation. The order must therefore match both the
// kOp constants and the TExprOp codes.
constexpr char kOperatorChars[] = "+-*/^(),";

// Only the order of the values matters: a higher one binds tighter, and equal ones group to the
// left, so 2^3^2 is (2^3)^2.
int Precedence(int operatorCode)
{
    switch (operatorCode)
    {
    case TExprOp::kMultiply:
    case TExprOp::kDivide:
        return 2;
    case TExprOp::kPower:
        return 4;
    default: // add, subtract, negate
        return 1;
    }
}

/// Reads the number that starts at `start`; returns the offset just past it.
int ReadNumber(const char* text, int start, double& value)
{
    const char* p = text + start;
    int end;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        // An unsigned 32-bit integer in C's hexadecimal notation; more than 32 bits is no
        // number we can hold, rather than a silently wrong one.
        uint64_t v = 0;
        int i = 2;
        for (int d; (d = HexDigitValue(p[i])) >= 0; ++i)
        {
            // With the test after each digit v stays below 2^36, so it cannot wrap however many
            // digits follow.
            v = v * 16 + static_cast<uint64_t>(d);
            if (v > 0xFFFFFFFFu)
                throw TExprComp::Exception(TExprComp::Exception::kBadConstant, start);
        }
        if (i == 2)
            throw TExprComp::Exception(TExprComp::Exception::kBadConstant, start);
        value = static_cast<double>(v);
        end = start + i;
    }
    else
    {
        // strtod takes the decimal separator from the current locale: where that is a comma, it
        // would read "1.5" as 1 and swallow the comma of "f(1,5)".
        const CLocaleScope cLocale;
        char* stop = nullptr;
        errno = 0;
        value = std::strtod(p, &stop);
        // A value beyond the range of a double is refused; one that underflows reads as the
        // nearest small value, as the C library gives it.
        if (stop == p || (errno == ERANGE && std::isinf(value)))
            throw TExprComp::Exception(TExprComp::Exception::kBadConstant, start);
        end = start + static_cast<int>(stop - p);
    }
    // strtod stops at the first character it cannot use, so "2x" and "1e" yield a number with a
    // letter left over; they are refused here.
    if (!MayFollowNumber(text[end]))
        throw TExprComp::Exception(TExprComp::Exception::kBadConstant, start);
    return end;
}

} // namespace

// The answer decides how the name is stored: 1 binds it to the id, 2 makes it a parameter with
// that number, and anything else, as here, keeps it in the program as a name. For functions only 1
// binds.
int TExprComp::NameCallback::LookupVariable(const char*, int&)
{
    return 0;
}

int TExprComp::NameCallback::LookupFunction(const char*, int, int&)
{
    return 0;
}

const char* TExprComp::Exception::GetMessage() const
{
    static const char* const texts[] = {
        "internal expression compiler error",
        "invalid constant format",
        "invalid symbol",
        "invalid name format",
        "undefined variable name",
        "undefined function name",
        "missing operand",
        "missing operator",
        "misplaced operand",
        "expression too long or too complex",
    };
    constexpr int count = static_cast<int>(sizeof(texts) / sizeof(texts[0]));
    return texts[(m_code >= 0 && m_code < count) ? m_code : kInternal];
}

// Only the pointer is kept, so a binder passed in must outlive the calls of Compile.
TExprComp::TExprComp(NameCallback* binder) : m_binder(binder ? binder : &g_defaultBinder)
{
}

void TExprComp::Compile(const char* text, TExprProgram& program)
{
    m_consts.RemoveAll();
    m_nameOffsets.RemoveAll();
    m_nameChars.RemoveAll();
    m_tokens.RemoveAll();
    m_ops.RemoveAll();

    // A null text counts as empty, and an empty text ends in Parse as a missing operand.
    Tokenize(text ? text : "", true);
    int token = 0;
    Parse(token);
    // Parse also stops at a ")" or "," that belongs to no open parenthesis, as in "2)"; only the
    // end token proves that the whole text was read.
    const int stop = m_tokens[token];
    if (TokenKindOf(stop) != kTokEnd)
        throw Exception(Exception::kInternal, TokenOffsetOf(stop));
    Output(program);
}

int TExprComp::Tokenize(const char* text, bool withEnd)
{
    const int first = m_tokens.GetCount();
    int pos = 0;
    while (IsBlank(text[pos]))
        ++pos;
    while (text[pos] != '\0')
    {
        const int start = pos;
        const char c = text[pos];
        int kind;
        int index;
        if (IsNameStart(c))
        {
            while (IsNameChar(text[pos]))
                ++pos;
            kind = kTokName;
            index = AddName(text + start, pos - start, start);
        }
        else if (IsDigit(c) || c == '.')
        {
            double value;
            pos = ReadNumber(text, start, value);
            kind = kTokNumber;
            index = AddConstant(value, start);
        }
        else if (const char* op = std::strchr(kOperatorChars, c))
        {
            ++pos;
            kind = kTokOperator;
            index = static_cast<int>(op - kOperatorChars);
        }
        else
            throw Exception(Exception::kBadSymbol, start);

        // The token records the offset past it in 16 bits.
        if (pos > kMaxOffset)
            throw Exception(Exception::kTooComplex, start);
        // The token carries the offset of its end, so errors found while parsing point just behind
        // a token, those found here at its start.
        m_tokens.Add(MakeToken(kind, index, pos));
        while (IsBlank(text[pos]))
            ++pos;
    }
    if (withEnd)
        m_tokens.Add(MakeToken(kTokEnd, 0, 0));
    return m_tokens.GetCount() - first;
}

int TExprComp::AddConstant(double value, int startOffset)
{
    const int count = m_consts.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_consts[i] == value)
            return i;
    }
    // The search comes first, so a value already in the pool is still accepted when the pool is
    // full.
    if (count >= kMaxPoolEntries)
        throw Exception(Exception::kTooComplex, startOffset);
    m_consts.Add(value);
    return count;
}

int TExprComp::AddName(const char* name, int length, int startOffset)
{
    if (length <= 0)
        throw Exception(Exception::kBadName, startOffset + std::max(length, 0));
    const int count = m_nameOffsets.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const char* known = GetName(i);
        // The name is a stretch of the source text without a terminator. The check of
        // known[length] keeps "ab" from matching a stored "abc".
        if (std::strncmp(known, name, static_cast<size_t>(length)) == 0 && known[length] == '\0')
            return i;
    }
    if (count >= kMaxPoolEntries)
        throw Exception(Exception::kTooComplex, startOffset);
    // Names are recorded as offsets because m_nameChars may move its storage as it grows.
    m_nameOffsets.Add(m_nameChars.GetCount());
    for (int i = 0; i < length; ++i)
        m_nameChars.Add(name[i]);
    m_nameChars.Add('\0');
    return count;
}

int TExprComp::Parse(int& token)
{
    return ParseLevel(token, 0);
}

void TExprComp::InsertOp(int at, const TExprOp& op)
{
    m_ops.InsertAt(at, op);
}

// Moves the operations from `from` to the end of the list in front of those at `to`, keeping the
// order within both groups.
void TExprComp::MoveOpsTo(int from, int to)
{
    TExprOp* ops = m_ops.GetData();
    std::rotate(ops + to, ops + from, ops + m_ops.GetCount());
}

// Parses up to a closing parenthesis, a comma or the end and appends the operations to m_ops.
// Within a level, those from start to insert are finished, and those from insert on are operators
// waiting for a right operand. A nested level starts behind the pending operators of the outer
// one, so it cannot disturb them; the caller then moves its result to the insertion point.
int TExprComp::ParseLevel(int& token, int depth)
{
    const int start = m_ops.GetCount();
    int insert = start; // operands go here; pending operators follow it
    bool operand = false;
    for (;;)
    {
        const int tok = m_tokens[token];
        const int kind = TokenKindOf(tok);
        const int index = TokenIndexOf(tok);
        const int offset = TokenOffsetOf(tok);
        // The stopping token is not consumed: the caller decides whether it fits.
        if (kind == kTokEnd || (kind == kTokOperator && (index == kOpClose || index == kOpComma)))
            break;

        if (kind == kTokNumber)
        {
            if (operand)
                throw Exception(Exception::kMissingOperator, offset);
            InsertOp(insert++, {TExprOp::kConstant, 0, index});
            operand = true;
            ++token;
        }
        else if (kind == kTokName)
        {
            if (operand)
                throw Exception(Exception::kMissingOperator, offset);
            // The end token closes the list and is not a name, so a name is always followed by
            // another token.
            const int next = m_tokens[token + 1];
            int id = 0;
            if (TokenKindOf(next) == kTokOperator && TokenIndexOf(next) == kOpOpen)
            {
                // Each parenthesis or call is one recursion, so this limit also bounds the stack
                // depth.
                if (depth >= kMaxNesting)
                    throw Exception(Exception::kTooComplex, TokenOffsetOf(next));
                token += 2;
                const int argsStart = m_ops.GetCount();
                int argCount = 0;
                for (;;)
                {
                    // Every argument needs an operand, so "f()" and "f(1,)" fail in here as a
                    // missing operand.
                    ParseLevel(token, depth + 1);
                    ++argCount;
                    const int stop = m_tokens[token];
                    if (TokenKindOf(stop) == kTokEnd)
                        throw Exception(Exception::kInternal, TokenOffsetOf(stop));
                    ++token;
                    if (TokenIndexOf(stop) == kOpClose)
                        break;
                }
                const int argOps = m_ops.GetCount() - argsStart;
                // For "2*f(3,4)" the list is 2 * 3 4 with insert at 1; the move gives 2 3 4 *, and
                // the call then goes in before the "*".
                MoveOpsTo(argsStart, insert);
                insert += argOps;
                // The binder is given the argument count, so it is asked after the arguments are
                // parsed; in f(g(1)) it sees g first.
                const TExprOp call = m_binder->LookupFunction(GetName(index), argCount, id) == 1
                                         ? TExprOp{TExprOp::kFunctionById, argCount, id}
                                         : TExprOp{TExprOp::kFunctionByName, argCount, index};
                InsertOp(insert++, call);
            }
            else
            {
                TExprOp var{TExprOp::kVariableByName, 0, index};
                switch (m_binder->LookupVariable(GetName(index), id))
                {
                case 1:
                    var = {TExprOp::kVariableById, 0, id};
                    break;
                case 2:
                    var = {TExprOp::kParameter, 0, id};
                    break;
                default:
                    break;
                }
                InsertOp(insert++, var);
                ++token;
            }
            operand = true;
        }
        else if (index == kOpOpen)
        {
            if (operand)
                throw Exception(Exception::kMissingOperator, offset);
            if (depth >= kMaxNesting)
                throw Exception(Exception::kTooComplex, offset);
            ++token;
            const int subStart = m_ops.GetCount();
            ParseLevel(token, depth + 1);
            const int stop = m_tokens[token];
            // A comma inside plain parentheses ends the level too and is refused here, like a
            // missing ")".
            if (TokenKindOf(stop) != kTokOperator || TokenIndexOf(stop) != kOpClose)
                throw Exception(Exception::kInternal, TokenOffsetOf(stop));
            ++token;
            const int subOps = m_ops.GetCount() - subStart;
            MoveOpsTo(subStart, insert);
            insert += subOps;
            operand = true;
        }
        else // + - * / ^
        {
            ++token;
            // A negation waits at the insertion point with the precedence of "+", so a tighter
            // operator after its operand goes in ahead of it: "-2^2" becomes 2 2 ^ negate, that is
            // -(2^2).
            if (!operand)
            {
                // Prefix: "+" changes nothing, "-" negates the operand that follows.
                if (index == kOpPlus)
                    continue;
                if (index != kOpMinus)
                    throw Exception(Exception::kInternal, offset);
                // Negation binds looser than every pending operator, so it goes in front of
                // all of them; the operand still goes before it.
                InsertOp(insert, {TExprOp::kOperator, 1, TExprOp::kNegate});
            }
            else
            {
                const int precedence = Precedence(index);
                int at = m_ops.GetCount();
                // Walks back from the end over the pending operators that bind looser; they must
                // run after the new one. Those left in front of it bind at least as tightly and
                // now have both operands.
                while (at > insert && Precedence(m_ops[at - 1].index) < precedence)
                    --at;
                InsertOp(at, {TExprOp::kOperator, 2, index});
                // In "1+2*3" the "*" goes before the waiting "+", giving 1 2 * +, and the 3 then
                // lands at index 2. In "1*2+3" the "+" goes behind the "*", which is thereby
                // finished.
                insert = at;
            }
            operand = false;
        }
    }
    if (!operand)
        throw Exception(Exception::kMissingOperand, TokenOffsetOf(m_tokens[token]));
    return m_ops.GetCount() - start;
}

// Builds the program in a local object and moves it over at the end, so a failed allocation leaves
// the old one intact. nParams must cover the highest parameter number: parameter 2 alone calls for
// 3.
void TExprComp::Output(TExprProgram& program)
{
    const int nOps = m_ops.GetCount();
    if (nOps == 0)
    {
        program.Free();
        return;
    }
    TExprProgram out;
    out.nOps = nOps;
    out.ops = std::make_unique<TExprOp[]>(static_cast<size_t>(nOps));
    std::copy(m_ops.begin(), m_ops.end(), out.ops.get());
    out.nConsts = m_consts.GetCount();
    out.consts = std::make_unique<double[]>(static_cast<size_t>(out.nConsts));
    std::copy(m_consts.begin(), m_consts.end(), out.consts.get());

    // Only the names that stay names go into the program, numbered by first use.
    std::vector<int> newNumber(static_cast<size_t>(GetNameCount()), -1);
    std::vector<int> used;
    size_t chars = 0;
    for (int i = 0; i < nOps; ++i)
    {
        TExprOp& op = out.ops[i];
        if (op.kind == TExprOp::kVariableByName || op.kind == TExprOp::kFunctionByName)
        {
            // Maps a name's number in the compiler's pool to its number in the program, -1 while
            // unused. In "a+c*b" with a bound to an id, c changes from 1 to 0 and b from 2 to 1.
            // op.index has to go into used before it is overwritten.
            int& number = newNumber[static_cast<size_t>(op.index)];
            if (number < 0)
            {
                number = static_cast<int>(used.size());
                used.push_back(op.index);
                chars += std::strlen(GetName(op.index)) + 1;
            }
            op.index = number;
        }
        else if (op.kind == TExprOp::kParameter)
            out.nParams = std::max(out.nParams, op.index + 1);
    }
    out.nNames = static_cast<int>(used.size());
    out.nameOffsets = std::make_unique<int[]>(used.size());
    out.names = std::make_unique<char[]>(chars);
    int offset = 0;
    for (size_t i = 0; i < used.size(); ++i)
    {
        const char* name = GetName(used[i]);
        // The length includes the terminator, so the names lie back to back and each can be read
        // as a C string from its offset.
        const size_t length = std::strlen(name) + 1;
        out.nameOffsets[i] = offset;
        std::memcpy(out.names.get() + offset, name, length);
        offset += static_cast<int>(length);
    }
    program = std::move(out);
}

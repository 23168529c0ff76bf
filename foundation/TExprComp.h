// TExprComp: compiles the text of an arithmetic expression (numbers, names, function calls,
// + - * / ^ and parentheses) into a postfix TExprProgram. Names can be bound to ids or
// parameter numbers at compile time by a NameCallback, or left for the evaluator.
#pragma once

#include "foundation/Array.h"
#include "foundation/TEEEBase.h"
#include "foundation/TExprProgram.h"

class TExprComp
{
public:
    /// Binds names at compile time. The base keeps every name a name.
    class NameCallback
    {
    public:
        virtual ~NameCallback() = default;
        /// 0: keep the name; 1: bound to `id`; 2: `id` is a parameter number.
        virtual int LookupVariable(const char* name, int& id);
        /// 0: keep the name; 1: bound to `id`.
        virtual int LookupFunction(const char* name, int argCount, int& id);
    };

    /// A compile error with its code and the character offset at which it was found.
    class Exception : public TEEEBase
    {
    public:
        enum Code
        {
            kInternal = 0,    ///< misplaced operator or parenthesis, text left over
            kBadConstant = 1, ///< a number that cannot be read
            kBadSymbol = 2,   ///< a character that starts nothing
            kBadName = 3,     ///< the name table refuses a name
            kUndefinedVariable = 4,
            kUndefinedFunction = 5,
            kMissingOperand = 6,
            kMissingOperator = 7,
            kMisplacedOperand = 8,
            /// More than 2048 distinct constants or names, text beyond 65535 characters, or
            /// parentheses and calls nested deeper than the compiler follows.
            kTooComplex = 9,
        };

        Exception(int code, int offset) : m_code(code), m_offset(offset) {}
        const char* GetMessage() const override;
        int GetCode() const { return m_code; }
        int GetOffset() const { return m_offset; }

    private:
        int m_code;
        int m_offset;
    };

    /// Token kinds (bits 0-3 of a token).
    enum TokenKind
    {
        kTokEnd = 0,
        kTokNumber = 1,
        kTokName = 2,
        kTokOperator = 3,
    };
    /// Operator indexes of kTokOperator tokens, in the order of "+-*/^(),".
    enum OperatorIndex
    {
        kOpPlus = 0,
        kOpMinus = 1,
        kOpTimes = 2,
        kOpDivide = 3,
        kOpPower = 4,
        kOpOpen = 5,
        kOpClose = 6,
        kOpComma = 7,
    };

    /// Distinct constants and distinct names one expression may hold (the token's index
    /// field is a signed 12-bit value).
    static constexpr int kMaxPoolEntries = 2048;
    /// The largest offset a token records (16 bits).
    static constexpr int kMaxOffset = 0xFFFF;
    /// How deep parentheses and function calls may nest.
    static constexpr int kMaxNesting = 256;

    /// `binder` is not owned; null gives the default binder, which keeps all names.
    explicit TExprComp(NameCallback* binder = nullptr);
    virtual ~TExprComp() = default;
    TExprComp(const TExprComp&) = delete;
    TExprComp& operator=(const TExprComp&) = delete;

    /// Compiles `text` into `program`, replacing what it held. Throws Exception at the first
    /// fault; the program is then left as it was.
    virtual void Compile(const char* text, TExprProgram& program);
    /// Parses a sub-expression from token `token`, with the insertion point at the end of the
    /// operation list. Stops at ")", "," or the end token, which `token` then indexes.
    /// Returns the number of operations added.
    virtual int Parse(int& token);
    /// Appends the tokens of `text` (and the end token when `withEnd`); returns how many.
    virtual int Tokenize(const char* text, bool withEnd);
    /// Copies the compiled operations, constants and used names into `program`.
    virtual void Output(TExprProgram& program);

    // Token words: kind in bits 0-3, signed index in bits 4-15, offset past the token above.
    static int TokenKindOf(int token) { return token & 0xF; }
    static int TokenIndexOf(int token)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(token) << 16) >> 20;
    }
    static int TokenOffsetOf(int token)
    {
        return static_cast<int>(static_cast<uint32_t>(token) >> 16);
    }
    static int MakeToken(int kind, int index, int offset)
    {
        return static_cast<int>((static_cast<uint32_t>(offset) << 16) |
                                ((static_cast<uint32_t>(index) & 0xFFF) << 4) |
                                (static_cast<uint32_t>(kind) & 0xF));
    }

    const Array<int>& GetTokens() const { return m_tokens; }
    const Array<double>& GetConstants() const { return m_consts; }
    int GetNameCount() const { return m_nameOffsets.GetCount(); }
    const char* GetName(int index) const { return m_nameChars.GetData() + m_nameOffsets[index]; }

private:
    int ParseLevel(int& token, int depth);
    int AddConstant(double value, int startOffset);
    int AddName(const char* name, int length, int startOffset);
    void InsertOp(int at, const TExprOp& op);
    /// Moves the operations from `from` to the end of the list to position `to`.
    void MoveOpsTo(int from, int to);

    Array<double> m_consts;
    Array<int> m_nameOffsets;
    Array<char> m_nameChars;
    Array<int> m_tokens;
    Array<TExprOp> m_ops;
    NameCallback* m_binder;
};

// The tokenizer and parser of PCB layout text files.
#include "objects/pcb/PcbLayoutFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <type_traits>

namespace
{
/// Raised inside the parser at the first broken rule; caught by ParsePcbLayout.
struct PcbLayoutError
{
};

// Numbers in one BOARD and one COMPONENT section. The parser's loops follow the array lengths;
// these counts serve the assertions below, which stop the build when an array changes size.
constexpr int kBoardNumbers = 7;
constexpr int kComponentNumbers = 10;

// Takes an int because peek and get return the end of the stream as a value outside the character
// range. None of the three character tests accepts it, so loops built on them stop there.
bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

/// Skips blanks and comments; false when a single slash stands there.
bool SkipBlanks(std::istream& in)
{
    // Repeats because a comment may be followed by more blanks or another comment. A comment cut
    // off by the end of the stream is fine: the next peek sees the end and the result is true.
    for (;;)
    {
        int c = in.peek();
        while (IsBlank(c))
        {
            in.get();
            c = in.peek();
        }
        if (c != '/')
            return true;
        in.get();
        if (in.peek() != '/')
            return false;
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n')
        {
        }
    }
}

// The caller has already taken the opening quote. The string must close on its own line; a line
// break or the end of the stream is an error.
bool ReadString(std::istream& in, PcbLayoutToken& token)
{
    std::string text;
    for (;;)
    {
        int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r')
            return false;
        if (c == '"')
            break;
        if (c == '\\')
        {
            // The escaped character is kept as it is, so \" gives a quote and \n gives the letter
            // n, not a line break.
            c = in.get();
            if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r')
                return false;
        }
        text.push_back(static_cast<char>(c));
    }
    token.kind = PcbLayoutToken::kString;
    token.text = CString(text.c_str());
    return true;
}

/// Sign, digits with an optional decimal point (one digit at least), an optional exponent.
bool ReadNumber(std::istream& in, PcbLayoutToken& token)
{
    std::string text;
    auto take = [&]() { text.push_back(static_cast<char>(in.get())); };
    bool negative = false;
    // The sign is kept out of the text because from_chars accepts no leading plus. For -1.6e-3 the
    // text is 1.6e-3, read as 0.0016 and negated at the end.
    if (in.peek() == '+' || in.peek() == '-')
    {
        negative = in.peek() == '-';
        in.get();
    }
    int digits = 0;
    while (IsDigit(in.peek()))
    {
        take();
        ++digits;
    }
    if (in.peek() == '.')
    {
        take();
        while (IsDigit(in.peek()))
        {
            take();
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so 5. and .5 pass, while a lone sign
    // or point fails.
    if (digits == 0)
        return false;
    if (in.peek() == 'e' || in.peek() == 'E')
    {
        // The exponent belongs to the number only when digits follow.
        std::string exponent(1, static_cast<char>(in.get()));
        if (in.peek() == '+' || in.peek() == '-')
            exponent.push_back(static_cast<char>(in.get()));
        // The letter and sign are already taken from the stream and are not put back, so 2e or 2e+
        // is an error, not the number 2.
        if (!IsDigit(in.peek()))
            return false;
        while (IsDigit(in.peek()))
            exponent.push_back(static_cast<char>(in.get()));
        text += exponent;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, and a value outside the range of double, such as 1e999, is
    // refused.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    token.kind = PcbLayoutToken::kNumber;
    token.value = negative ? -value : value;
    return true;
}

// Recursive-descent parser with a single current token. The three public methods must run in the
// order header, units, sections, since each goes on where the last one left the stream. Next
// overwrites m_token, and the Expect methods advance first and then test, so a token must be
// examined before the next call. Each broken rule leaves by throwing PcbLayoutError.
class CPcbLayoutParser
{
public:
    explicit CPcbLayoutParser(std::istream& in) : m_in(in) {}

    void ReadPcbLayoutHeader(PcbLayoutFile& file)
    {
        ExpectKeyword("SORVIK-PCB-LAYOUT");
        ExpectPunctuation('(');
        file.version = ExpectNumber();
        ExpectPunctuation(')');
    }

    void ReadPcbLayoutUnits(PcbLayoutFile& file)
    {
        file.units.clear();
        file.units.reserve(3);
        ExpectKeyword("UNITS");
        ExpectPunctuation('(');
        // An entry is read before the closing parenthesis is looked for, so an empty list fails,
        // and so does a comma with no entry after it.
        for (;;)
        {
            auto unit = std::make_unique<PcbLayoutUnit>();
            unit->quantity = ExpectString();
            ExpectPunctuation('=');
            unit->unit = ExpectString();
            file.units.push_back(std::move(unit));
            Next();
            if (IsPunctuation(')'))
                return;
            if (!IsPunctuation(','))
                throw PcbLayoutError{};
        }
    }

    void ReadPcbLayoutSections(PcbLayoutFile& file)
    {
        // Sections need no separator and may come in any order. Each reader ends on its closing
        // parenthesis, so the loop's Next fetches the keyword of the following section.
        for (Next(); m_token.kind != PcbLayoutToken::kEnd; Next())
        {
            if (m_token.kind != PcbLayoutToken::kIdentifier)
                throw PcbLayoutError{};
            if (m_token.text.CompareNoCase("BOARD") == 0)
                ReadBoard(file);
            else if (m_token.text.CompareNoCase("COMPONENT") == 0)
                ReadComponent(file);
            else
                throw PcbLayoutError{};
        }
        // Components are optional but a board is not.
        if (!file.board)
            throw PcbLayoutError{};
    }

private:
    void ReadBoard(PcbLayoutFile& file)
    {
        auto board = std::make_unique<PcbLayoutBoard>();
        ExpectPunctuation('(');
        board->name = ExpectString();
        ExpectPunctuation(',');
        Next();
        if (m_token.kind == PcbLayoutToken::kIdentifier && m_token.text.CompareNoCase("PLATE") == 0)
            board->kind = 1;
        else if (m_token.kind == PcbLayoutToken::kIdentifier &&
                 m_token.text.CompareNoCase("SOLID") == 0)
            board->kind = 0;
        else
            throw PcbLayoutError{};
        // Too few numbers fail at the missing comma, too many at the closing parenthesis expected
        // after the loop.
        for (double& value : board->values)
        {
            ExpectPunctuation(',');
            value = ExpectNumber();
        }
        ExpectPunctuation(')');
        // Stored only once the section is complete; a second BOARD section replaces the first.
        file.board = std::move(board);
    }

    void ReadComponent(PcbLayoutFile& file)
    {
        auto component = std::make_unique<PcbLayoutComponent>();
        ExpectPunctuation('(');
        component->name = ExpectString();
        for (double& value : component->values)
        {
            ExpectPunctuation(',');
            value = ExpectNumber();
        }
        ExpectPunctuation(')');
        file.components.push_back(std::move(component));
    }

    void Next()
    {
        if (!NextPcbLayoutToken(m_in, m_token))
            throw PcbLayoutError{};
    }
    bool IsPunctuation(char c) const
    {
        return m_token.kind == PcbLayoutToken::kPunctuation && m_token.character == c;
    }
    void ExpectPunctuation(char c)
    {
        Next();
        if (!IsPunctuation(c))
            throw PcbLayoutError{};
    }
    void ExpectKeyword(const char* keyword)
    {
        Next();
        if (m_token.kind != PcbLayoutToken::kIdentifier || m_token.text.CompareNoCase(keyword) != 0)
            throw PcbLayoutError{};
    }
    CString ExpectString()
    {
        Next();
        if (m_token.kind != PcbLayoutToken::kString)
            throw PcbLayoutError{};
        return m_token.text;
    }
    double ExpectNumber()
    {
        Next();
        if (m_token.kind != PcbLayoutToken::kNumber)
            throw PcbLayoutError{};
        return m_token.value;
    }

    std::istream& m_in;
    PcbLayoutToken m_token;
};

static_assert(std::extent_v<decltype(PcbLayoutBoard::values)> == kBoardNumbers);
static_assert(std::extent_v<decltype(PcbLayoutComponent::values)> == kComponentNumbers);
} // namespace

bool NextPcbLayoutToken(std::istream& in, PcbLayoutToken& token)
{
    // Clears what the previous token left, so only the fields of the new kind are set.
    token = PcbLayoutToken();
    if (!SkipBlanks(in))
        return false;
    const int c = in.peek();
    if (c == std::char_traits<char>::eof())
    {
        token.kind = PcbLayoutToken::kEnd;
        return true;
    }
    if (c == '"')
    {
        in.get();
        return ReadString(in, token);
    }
    if (c == '(' || c == ')' || c == ',' || c == '=')
    {
        token.kind = PcbLayoutToken::kPunctuation;
        token.character = static_cast<char>(in.get());
        return true;
    }
    if (IsLetter(c))
    {
        std::string text;
        // Hyphens are taken inside a word, which makes SORVIK-PCB-LAYOUT one token; a hyphen at
        // the start of a token goes to ReadNumber as a sign.
        while (IsLetter(in.peek()) || IsDigit(in.peek()) || in.peek() == '-')
            text.push_back(static_cast<char>(in.get()));
        token.kind = PcbLayoutToken::kIdentifier;
        token.text = CString(text.c_str());
        return true;
    }
    // Whatever starts no other token is tried as a number, so a stray character such as a
    // semicolon fails there for want of digits.
    return ReadNumber(in, token);
}

int ParsePcbLayout(std::istream& in, std::unique_ptr<PcbLayoutFile>& result)
{
    result.reset();
    // The records are built aside and handed over only after all three steps succeed, so the
    // caller never sees a half-read file. Exceptions other than PcbLayoutError pass through, with
    // the result still empty.
    auto file = std::make_unique<PcbLayoutFile>();
    try
    {
        CPcbLayoutParser parser(in);
        parser.ReadPcbLayoutHeader(*file);
        parser.ReadPcbLayoutUnits(*file);
        parser.ReadPcbLayoutSections(*file);
    }
    catch (const PcbLayoutError&)
    {
        return kPcbLayoutInvalid;
    }
    result = std::move(file);
    return kPcbLayoutRead;
}

int ReadPcbLayoutFile(const char* path, std::unique_ptr<PcbLayoutFile>& result)
{
    result.reset();
    // Binary mode leaves line ends as stored; the tokenizer takes both CR and LF as blanks. A null
    // path is replaced because the stream's constructor needs a real string.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return kPcbLayoutCannotOpen;
    return ParsePcbLayout(in, result);
}

// CString operations. Positions follow the framework's clamping rules: out-of-range starts
// and counts are pulled into the string rather than raising.
#include "platform/CString.h"

#include "platform/CLocaleScope.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{
// Builds, cuts, searches, changes and formats text held in a single std::string. Most operations
// turn int positions into checked size_t values before they touch it, and take a null text pointer
// as empty text. Left, Right and the one-argument Mid lead to the two-argument Mid, which does the
// clamping, and Trim chains the right and left trims. Format, AppendFormat and FormatString pass
// their arguments to FormatV. The helpers here are plain ASCII tests that do not depend on the
// locale.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

// Copies exactly `length` bytes, NUL bytes included, so the caller must have that many; null text
// or a length of 0 or less gives an empty string.
CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

// Unlike the cutting methods, this throws instead of clamping. The length itself is out of range
// too: in "abc", index 3 throws.
char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        throw std::out_of_range("CString::GetAt index out of range");
    return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        throw std::out_of_range("CString::SetAt index out of range");
    m_str[static_cast<size_t>(index)] = ch;
}

// Grows the string with zero bytes when needed and never shrinks it. GetBuffer(10) on "abc" makes
// the length 10 until ReleaseBuffer sets the real one. The pointer holds only until the string is
// next changed.
char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<size_t>(newLength), m_str.size()));
}

CString& CString::operator+=(const CString& other)
{
    m_str += other.m_str;
    return *this;
}
CString& CString::operator+=(const char* other)
{
    if (other)
        m_str += other;
    return *this;
}
CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}
CString operator+(const CString& a, const CString& b)
{
    return CString(a.m_str + b.m_str);
}
CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

// Reduces the result of std::string::compare, whose size is unspecified, to exactly -1, 0 or 1.
int CString::Compare(const char* other) const
{
    const int c = m_str.compare(other ? other : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    const char* a = m_str.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b)
    {
        // Bytes are compared as unsigned, so those of multi-byte characters sort after ASCII
        // whether or not char is signed.
        const unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        const unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so a zero means both texts ended together. A shorter text has
        // already lost above: "ab" against "ABC" compares 0 with 'c' and gives -1.
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc".
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CString();
    // Subtracting from the length avoids the overflow that first + count could give. In "abcdef",
    // first 4 and count 10 leave 2 bytes, "ef".
    count = std::min(count, GetLength() - first);
    return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamping first keeps the start from going negative: Right(9) of "abc" becomes Mid(0, 3).
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

// Returns the leading run of bytes found in the set, so an empty or null set gives an empty
// string.
CString CString::SpanIncluding(const char* charSet) const
{
    const size_t n = m_str.find_first_not_of(charSet ? charSet : "");
    return n == std::string::npos ? *this : CString(m_str.substr(0, n));
}

// Returns everything before the first byte found in the set, so an empty or null set gives the
// whole string.
CString CString::SpanExcluding(const char* charSet) const
{
    const size_t n = m_str.find_first_of(charSet ? charSet : "");
    return n == std::string::npos ? *this : CString(m_str.substr(0, n));
}

// Runs of delimiters count as one, so no empty token comes back. With "a,,b" and ",", start 0
// gives "a" and start 2, then "b" and start 4, and the next call sets -1. A loop must therefore
// test `start` after each call, before using the result.
CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength())
    {
        start = -1;
        return CString();
    }
    const std::string_view delims(delimiters ? delimiters : "");
    const size_t from = m_str.find_first_not_of(delims, static_cast<size_t>(start));
    if (from == std::string::npos)
    {
        start = -1;
        return CString();
    }
    size_t to = m_str.find_first_of(delims, from);
    if (to == std::string::npos)
        to = m_str.size();
    // The step past the delimiter is capped at the length, as the last token may have none after
    // it.
    start = static_cast<int>(std::min(to + 1, m_str.size()));
    return CString(m_str.substr(from, to - from));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    const size_t n = m_str.find(ch, static_cast<size_t>(start));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::Find(const char* sub, int start) const
{
    // A start equal to the length is allowed, and an empty `sub` is found right there.
    if (start < 0 || start > GetLength())
        return -1;
    const size_t n = m_str.find(sub ? sub : "", static_cast<size_t>(start));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(char ch) const
{
    const size_t n = m_str.rfind(ch);
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::FindOneOf(const char* charSet) const
{
    const size_t n = m_str.find_first_of(charSet ? charSet : "");
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_str)
        if (c == oldCh)
        {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const std::string_view from(oldText ? oldText : "");
    const std::string_view to(newText ? newText : "");
    // An empty search text would match at every position without moving on, so the loop would
    // never end.
    if (from.empty())
        return 0;
    int count = 0;
    std::string result;
    size_t pos = 0;
    // The search goes on after each hit in the old text, so inserted text is never searched again.
    // Replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
    for (size_t hit; (hit = m_str.find(from, pos)) != std::string::npos; pos = hit + from.size())
    {
        result.append(m_str, pos, hit - pos);
        result.append(to);
        ++count;
    }
    if (count)
    {
        result.append(m_str, pos, std::string::npos);
        // The string changes only now, so both arguments may point into it during the loop.
        m_str = std::move(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), text ? text : "");
    return GetLength();
}

// A negative index becomes 0, and a count beyond the end removes just the rest. Returns the new
// length, changed or not.
int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::Trim()
{
    // Trimming the right end first leaves fewer bytes for the left trim to move.
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    const auto it = std::find_if_not(m_str.begin(), m_str.end(), IsSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}
CString& CString::TrimLeft(char ch)
{
    // The set needs its closing zero, as the overload takes a C string. A `ch` of 0 makes an empty
    // set, which trims nothing.
    const char set[2] = {ch, 0};
    return TrimLeft(set);
}
CString& CString::TrimLeft(const char* chars)
{
    const size_t n = m_str.find_first_not_of(chars ? chars : "");
    // No byte outside the set means the whole string is trimmed away.
    m_str.erase(0, n == std::string::npos ? m_str.size() : n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}
CString& CString::TrimRight(char ch)
{
    const char set[2] = {ch, 0};
    return TrimRight(set);
}
CString& CString::TrimRight(const char* chars)
{
    const size_t n = m_str.find_last_not_of(chars ? chars : "");
    m_str.erase(n == std::string::npos ? 0 : n + 1);
    return *this;
}

CString& CString::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiUpper);
    return *this;
}
CString& CString::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiLower);
    return *this;
}
CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

// Formats into a small stack buffer first and goes to the heap only for longer results. The string
// is assigned last, so arguments may point into it. `args` may be used up afterwards; the caller
// still ends it.
void CString::FormatV(const char* format, va_list args)
{
    const CLocaleScope cLocale;
    va_list copy;
    // A va_list can be walked only once, so the first pass uses a copy and keeps `args` for a
    // second.
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
    {
        m_str.clear();
        return;
    }
    // `n` leaves out the closing zero: 255 bytes still fit in `small`, while 256 need a second
    // pass into 257.
    if (static_cast<size_t>(n) < sizeof small)
    {
        m_str.assign(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    m_str.assign(big.data(), static_cast<size_t>(n));
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    // FormatV replaces its target's text, so the new part is made in a separate string and then
    // appended.
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_str += tail.m_str;
}

CString FormatString(const char* format, ...)
{
    CString s;
    va_list args;
    va_start(args, format);
    s.FormatV(format, args);
    va_end(args);
    return s;
}

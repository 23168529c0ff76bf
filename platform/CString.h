// CString: the text class of the code base. UTF-8 bytes in a std::string, with the
// framework-style operations the code is written against. Indexes and lengths are in bytes;
// case operations touch ASCII letters only, so they never split a multi-byte character.
#pragma once

#include <compare>
#include <cstdarg>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const char* text) : m_str(text ? text : "") {}
    CString(const char* text, int length);
    CString(std::string text) : m_str(std::move(text)) {}
    CString(std::string_view text) : m_str(text) {}
    CString(char ch, int repeat = 1);

    // Access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }
    operator std::string_view() const { return m_str; }

    // Raw buffer in the framework manner: GetBuffer(n) makes room for n bytes,
    // ReleaseBuffer(-1) trims at the first NUL.
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    // Concatenation and comparison
    CString& operator+=(const CString& other);
    CString& operator+=(const char* other);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.m_str.compare(b.m_str) <=> 0;
    }
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // Extraction
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    /// Next token after position `start` split at any of `delimiters`; `start` moves past
    /// it, and becomes -1 with an empty result when no token is left.
    CString Tokenize(const char* delimiters, int& start) const;

    // Searching: -1 when not found
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Changing
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    /// printf-style formatting, always in the C locale (a decimal point, never a comma).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string m_str;
};

/// A CString made by printf-style formatting in the C locale.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline std::ostream& operator<<(std::ostream& os, const CString& s)
{
    return os << s.str();
}

template <> struct std::hash<CString>
{
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

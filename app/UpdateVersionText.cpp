// The update server's version text.
#include "app/UpdateVersionText.h"

namespace
{
constexpr int kLargestVersionNumber = 255;

class CVersionReader
{
public:
    explicit CVersionReader(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    /// A decimal number after optional blanks; empty past 255 (the digits are not all read,
    /// so no count of digits can overflow).
    std::optional<int> Number()
    {
        SkipBlanks();
        const std::size_t start = m_pos;
        int value = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
        {
            value = value * 10 + (m_text[m_pos++] - '0');
            if (value > kLargestVersionNumber)
                return std::nullopt;
        }
        if (m_pos == start)
            return std::nullopt;
        return value;
    }

    bool Take(char c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

private:
    static bool IsBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};
} // namespace

std::optional<TUpdateVersions> ParseUpdateVersionText(std::string_view text)
{
    CVersionReader reader(text);
    TUpdateVersions versions;
    for (TUpdateVersion& version : versions)
    {
        const std::optional<int> major = reader.Number();
        if (!major || !reader.Take('.'))
            return std::nullopt;
        const std::optional<int> minor = reader.Number();
        if (!minor)
            return std::nullopt;
        version = {*major, *minor};
    }
    return versions;
}

// Filling part-name formats without printf for the plain integer slots.
#include "model/parametric/TPartNameFormat.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace
{
/// Whether printf may fill the format with ints: every conversion takes an int (flags, width
/// and precision allowed, no length but h and hh) and there are at most `maxSlots` of them.
bool TakesOnlyInts(const std::string& text, int maxSlots)
{
    int slots = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
            continue;
        if (++i < text.size() && text[i] == '%')
            continue;
        while (i < text.size() && std::strchr("-+ #0123456789.h", text[i]))
            ++i;
        if (i >= text.size() || !std::strchr("diouxXc", text[i]) || ++slots > maxSlots)
            return false;
    }
    return true;
}
} // namespace

TPartNameFormat::TPartNameFormat(const CString& format)
    : m_format(format), m_printable(TakesOnlyInts(format.str(), kMaxNumbers))
{
    const std::string& text = format.str();
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            literal += text[i];
            continue;
        }
        ++i;
        if (i < text.size() && text[i] == '%')
        {
            literal += '%';
            continue;
        }
        TSlot slot;
        for (; i < text.size() && (text[i] == '-' || text[i] == '0'); ++i)
            (text[i] == '-' ? slot.leftAlign : slot.zeroPad) = true;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            slot.width = slot.width * 10 + (text[i] - '0');
            if (slot.width > 64)
                return; // printf's business
        }
        if (i >= text.size() || (text[i] != 'd' && text[i] != 'i') ||
            static_cast<int>(m_slots.size()) == kMaxNumbers)
            return;
        // '-' overrides '0' in printf.
        slot.zeroPad = slot.zeroPad && !slot.leftAlign;
        slot.text = std::move(literal);
        literal.clear();
        m_slots.push_back(std::move(slot));
    }
    m_tail = std::move(literal);
    m_direct = true;
}

CString TPartNameFormat::Make(int first, int second, int third) const
{
    if (!m_direct)
    {
        // A format that would read anything but the numbers stays as it is: it is text of the
        // string table, not ours to trust with printf. Numbers beyond the slots are ignored.
        if (!m_printable)
            return m_format;
        CString name;
        name.Format(m_format, first, second, third);
        return name;
    }
    const int numbers[kMaxNumbers] = {first, second, third};
    // Names are short: built on the stack, so that the string holds them in place when it can.
    char buffer[256];
    std::size_t used = 0;
    std::string spill;
    const auto put = [&](const char* text, std::size_t length)
    {
        if (used + length > sizeof buffer)
        {
            spill.append(buffer, used);
            spill.append(text, length);
            used = 0;
            return;
        }
        std::memcpy(buffer + used, text, length);
        used += length;
    };
    const auto putRepeated = [&](char ch, int count)
    {
        for (int i = 0; i < count; ++i)
            put(&ch, 1);
    };
    for (std::size_t k = 0; k < m_slots.size(); ++k)
    {
        const TSlot& slot = m_slots[k];
        put(slot.text.data(), slot.text.size());
        char digits[16];
        const int value = numbers[k];
        // The magnitude as unsigned: INT_MIN has no positive int.
        const unsigned int magnitude =
            value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
        const int length = static_cast<int>(end - digits) + (value < 0 ? 1 : 0);
        const int pad = slot.width > length ? slot.width - length : 0;
        if (!slot.leftAlign && !slot.zeroPad)
            putRepeated(' ', pad);
        if (value < 0)
            put("-", 1);
        if (slot.zeroPad)
            putRepeated('0', pad);
        put(digits, static_cast<std::size_t>(end - digits));
        if (slot.leftAlign)
            putRepeated(' ', pad);
    }
    put(m_tail.data(), m_tail.size());
    if (spill.empty())
        return CString(std::string_view(buffer, used));
    spill.append(buffer, used);
    return CString(std::move(spill));
}

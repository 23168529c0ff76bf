// Integer lists, special-character escapes and list-view columns.
#include "ui/ListUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CListCtrl.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Turns integers into blank-separated text and back, escapes special characters, and fills
// list-view columns from a table. ParseIntList reads what FormatIntList writes; the functions
// share no state, and null input gives an empty result or does nothing.
CString FormatIntList(const int* values, int count)
{
    CString text;
    if (!values)
        return text;
    for (int i = 0; i < count; ++i)
        text += FormatString(i == 0 ? "%d" : " %d", values[i]);
    return text;
}

int ParseIntList(const char* text, int* values, int count)
{
    if (!text || !values || count <= 0)
        return 0;
    const char* pos = text;
    int read = 0;
    while (read < count)
    {
        // strtol rather than "%d": a number too big for an int is refused, not undefined.
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // end the list early.
        errno = 0;
        const long value = std::strtol(pos, &end, 10);
        if (end == pos || errno == ERANGE || value < INT_MIN || value > INT_MAX)
            break;
        values[read++] = static_cast<int>(value);
        pos = end;
    }
    return read;
}

CString EscapeSpecialChars(const char* text)
{
    CString escaped;
    if (!text)
        return escaped;
    static const char* const kSpecial = "&<>!@#$[]";
    for (const char* p = text; *p; ++p)
    {
        // "R&D" becomes "R&38;D"; the output is not scanned again, so the added "&" stays.
        if (std::strchr(kSpecial, *p))
            escaped +=
                FormatString("&%u;", static_cast<unsigned int>(static_cast<unsigned char>(*p)));
        else
            escaped += *p;
    }
    return escaped;
}

void InsertListColumns(CListCtrl& list, int count, const TListColumnDef* table)
{
    if (!table)
        return;
    for (int i = 0; i < count; ++i)
    {
        // The id test must come first: an id is no address, and reading text through it would
        // fail.
        const auto raw = reinterpret_cast<std::uintptr_t>(table[i].text);
        const CString text =
            raw < 0x10000 ? LoadResString(static_cast<unsigned int>(raw)) : CString(table[i].text);
        list.InsertColumn(i, text, table[i].format, table[i].width);
    }
}

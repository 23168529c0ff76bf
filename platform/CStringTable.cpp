// Parsing of string-table files and the process-wide current table.
#include "platform/CStringTable.h"

#include "platform/CResourceStore.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

namespace
{
// Turns the text of a string-table file into a map from numeric id to text, and keeps one such
// table as current for the process. Parse reads the lines and gives up at the first bad one
// through Fail; ForProgram feeds it from the compiled-in resources. The current table is a shared
// pointer to a const table behind a mutex, so SetCurrentStringTable swaps the pointer and leaves a
// table that readers still hold untouched. The LoadResString functions fetch that pointer on every
// call, and a fetch with nothing set installs the default table.
[[noreturn]] void Fail(std::string_view origin, int line, const std::string& what)
{
    throw std::runtime_error(std::string(origin) + " line " + std::to_string(line) + ": " + what);
}

CString Unescape(std::string_view text, std::string_view origin, int line)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash. The bounds check has to come before
        // text[i] is read again, since a backslash that ends the text has nothing behind it.
        if (++i == text.size())
            Fail(origin, line, "backslash at end of line");
        switch (text[i])
        {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            Fail(origin, line, std::string("unknown escape \\") + text[i]);
        }
    }
    return CString(std::move(out));
}

// Workers load texts too; the lock guards the pointer, and a reader's copy of it keeps the
// table alive should it be replaced meanwhile.
std::mutex g_currentLock;
std::shared_ptr<const CStringTable> g_current;

std::shared_ptr<const CStringTable> DefaultTable()
{
    CStringTable table;
    try
    {
        // A failing ForProgram throws before the assignment takes place, so the table stays empty
        // and the caller still gets a usable, non-null pointer.
        if (CResourceStore::Find("sorvik/strings.txt"))
            table = CStringTable::ForProgram("sorvik");
    }
    catch (const std::exception& e)
    {
        // Only a broken build gets here (a test reads every compiled-in table).
        std::fprintf(stderr, "%s\n", e.what());
    }
    return std::make_shared<const CStringTable>(std::move(table));
}
} // namespace

CStringTable CStringTable::Parse(std::string_view text, std::string_view origin)
{
    CStringTable table;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark some editors add
        text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty())
    {
        // Counted before blank lines and '#' lines are skipped, so that an error message gives the
        // line number an editor shows.
        ++lineNumber;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a line feed gives npos: substr then takes the rest and the whole
        // text is consumed, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            Fail(origin, lineNumber, "expected an id, a tab and the text");
        const std::string_view idText = line.substr(0, tab);
        const auto id = ParseUnsigned(idText);
        // ParseUnsigned trims blanks and accepts a plus sign, so " 7" and "+7" would pass; the
        // search for non-digits refuses them. A line that starts with a tab has an empty id and
        // fails on the missing value.
        if (!id || *id > 0xFFFF || idText.find_first_not_of("0123456789") != std::string_view::npos)
            Fail(origin, lineNumber, "bad string id \"" + std::string(idText) + "\"");
        // A run of tabs is one separator: "12", two tabs and "Open" give the text "Open". A text
        // that begins with a tab must therefore spell it \t. With nothing after the tabs the entry
        // exists with an empty text.
        const size_t textStart = line.find_first_not_of('\t', tab);
        const std::string_view body =
            textStart == std::string_view::npos ? std::string_view() : line.substr(textStart);
        // emplace leaves an existing entry alone and reports false, which is how a repeated id is
        // noticed.
        if (!table.m_texts.emplace(*id, Unescape(body, origin, lineNumber)).second)
            Fail(origin, lineNumber, "string id " + std::to_string(*id) + " appears twice");
    }
    return table;
}

CStringTable CStringTable::ForProgram(std::string_view program)
{
    const std::string path = std::string(program) + "/strings.txt";
    const auto data = CResourceStore::Find(path);
    if (!data)
        throw std::runtime_error("no string table " + path + " in the program's resources");
    return Parse(*data, path);
}

bool CStringTable::LoadString(unsigned int id, CString& text) const
{
    const auto it = m_texts.find(id);
    if (it == m_texts.end())
    {
        text.Empty();
        return false;
    }
    text = it->second;
    return true;
}

CString CStringTable::LoadString(unsigned int id) const
{
    CString text;
    LoadString(id, text);
    return text;
}

void SetCurrentStringTable(CStringTable table)
{
    // The table is moved to the heap before the lock is taken, so readers do not wait for the
    // allocation.
    auto replacement = std::make_shared<const CStringTable>(std::move(table));
    const std::lock_guard lock(g_currentLock);
    g_current = std::move(replacement);
}

void SetCurrentStringTable(std::string_view program)
{
    // The table is parsed in full first; if that throws, the current table stays as it was.
    SetCurrentStringTable(CStringTable::ForProgram(program));
}

std::shared_ptr<const CStringTable> GetCurrentStringTable()
{
    const std::lock_guard lock(g_currentLock);
    // Done under the lock so that two threads asking first do not both load the default. The mutex
    // is not recursive, so DefaultTable must not call back into the functions that take it. An
    // empty default is a non-null pointer too, so a failed load is not tried again.
    if (!g_current)
        g_current = DefaultTable();
    return g_current;
}

CString LoadResString(unsigned int id)
{
    // The temporary shared pointer lives until the end of the expression, which keeps the table
    // alive while the text is copied out.
    return GetCurrentStringTable()->LoadString(id);
}

bool LoadResString(unsigned int id, CString& text)
{
    return GetCurrentStringTable()->LoadString(id, text);
}

CString LoadResStringOr(unsigned int id, const char* fallback)
{
    CString text;
    if (!LoadResString(id, text) || text.IsEmpty())
        text = fallback;
    return text;
}

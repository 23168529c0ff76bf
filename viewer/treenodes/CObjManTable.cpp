// CObjManTable: the results-table node, its default name and its stored form.
#include "viewer/treenodes/CObjManTable.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdio>

// Holds which objects and parameters a results table shows, names new tables, and stores and
// copies that choice. Writing and reading follow one order: node part, counted paths, counted
// codes, grouping. The schema decides whether a grouping follows the codes. Reading fills local
// lists first and moves them into the members at the end.
IMPLEMENT_SERIAL(CObjManTable, CObjManNode, CObjManTable::kSchema | VERSIONABLE_SCHEMA)

namespace
{
CString TableName(int number)
{
    // Six characters of prefix, at most eleven for a 32-bit number and the terminator fit well
    // within 32.
    char text[32];
    std::snprintf(text, sizeof text, "Table-%d", number);
    return CString(text);
}

// A stored count: refused when negative.
int ReadCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    // Without this test a negative count would pass for an empty list, because the reading loops
    // would not run.
    if (count < 0)
        ar.ThrowException(CArchiveException::badIndex);
    return count;
}
} // namespace

CObjManTable::CObjManTable() : CObjManNode(kRenamable)
{
}

CObjManTable::CObjManTable(const CObjManGroup* tables) : CObjManNode(kRenamable)
{
    m_name = MakeDefaultName(tables);
}

CString CObjManTable::MakeDefaultName(const CObjManGroup* tables)
{
    int number = 1;
    CString name = TableName(number);
    // Children named Table-1, Results and Table-2 give Table-3: the first and third match the
    // current text and raise the number, the second does not. A null group gives Table-1.
    for (int i = 0; tables && i < tables->GetChildCount(); ++i)
        if (tables->GetChild(i)->GetName() == name)
            name = TableName(++number);
    return name;
}

void CObjManTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManNode::Serialize(ar);
        // Counts are written as 32-bit values, so the stored form does not depend on the size of
        // size_t.
        ar << static_cast<std::int32_t>(m_objectPaths.size());
        for (const CString& path : m_objectPaths)
            ar << path;
        ar << static_cast<std::int32_t>(m_paramCodes.size());
        for (int code : m_paramCodes)
            ar << static_cast<std::int32_t>(code);
        ar << static_cast<std::int32_t>(m_groupBy);
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // Mapped to the current schema, since the marker would otherwise exceed kSchema and be refused
    // below. The grouping is then expected too.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    if (schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManNode::Serialize(ar);
    // Read in full before anything is replaced: a table cut short keeps its lists.
    std::vector<CString> paths;
    for (int i = 0, count = ReadCount(ar); i < count; ++i)
    {
        CString path;
        ar >> path;
        paths.push_back(path);
    }
    std::vector<int> codes;
    for (int i = 0, count = ReadCount(ar); i < count; ++i)
    {
        std::int32_t code = 0;
        ar >> code;
        codes.push_back(code);
    }
    // Schema 0 has no grouping to read, so kByObject stands; reading one anyway would consume data
    // that follows the table.
    std::int32_t groupBy = kByObject;
    if (schema >= 1)
        ar >> groupBy;
    m_objectPaths = std::move(paths);
    m_paramCodes = std::move(codes);
    m_groupBy = groupBy;
}

std::unique_ptr<CObjManNode> CObjManTable::Clone() const
{
    auto copy = std::make_unique<CObjManTable>();
    CopyTo(*copy);
    // The default constructor has already put kDefaultParamCode in the code list. Assigning the
    // whole list replaces it, so an empty list stays empty in the copy.
    copy->m_objectPaths = m_objectPaths;
    copy->m_paramCodes = m_paramCodes;
    copy->m_groupBy = m_groupBy;
    return copy;
}

CString CObjManTable::GetObjectPath(int index) const
{
    // Tested before the cast, as a negative index would turn into a huge unsigned one.
    if (index < 0 || index >= GetObjectPathCount())
        return CString();
    return m_objectPaths[static_cast<std::size_t>(index)];
}

void CObjManTable::AddObjectPath(const CString& path)
{
    // A linear search leaves the paths in the order they were added.
    if (std::find(m_objectPaths.begin(), m_objectPaths.end(), path) == m_objectPaths.end())
        m_objectPaths.push_back(path);
}

int CObjManTable::GetParamCode(int index) const
{
    if (index < 0 || index >= GetParamCodeCount())
        return 0;
    return m_paramCodes[static_cast<std::size_t>(index)];
}

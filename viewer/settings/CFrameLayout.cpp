// Window placements and the frame layout, with their records (placement schema 0 and 1,
// layout schema 0 to 8).
#include "viewer/settings/CFrameLayout.h"

#include "viewer/settings/SettingsArchive.h"

#include "foundation/ProfileArrays.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>

// Stores window placements and the frame layout in an archive and reads them back, including
// records of older schemas. The layout keeps a fixed order of single placements, with the section
// list and the equipment columns between them, and reading skips what the record's schema did not
// yet have. At run time m_nextSection splits the section list: entries before it are handed out,
// the others wait for reuse, and NextSectionFramePlacement and ReleaseSectionFramePlacement move
// that split.
IMPLEMENT_SERIAL(CWndPlacement, CObject, VERSIONABLE_SCHEMA | CWndPlacement::kSchema)
IMPLEMENT_SERIAL(CFrameLayout, CObject, VERSIONABLE_SCHEMA | CFrameLayout::kSchema)

namespace
{
void ReadExactly(CArchive& ar, std::int32_t* values, unsigned int count)
{
    const unsigned int size = count * sizeof(std::int32_t);
    // Room for four values, so count must not exceed 4.
    std::uint8_t bytes[16] = {};
    if (ar.Read(bytes, size) != size)
        ar.ThrowException(CArchiveException::endOfFile);
    for (unsigned int i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        // The low byte comes first whatever the machine's own order: the bytes 2C 01 00 00 give 44
        // + 256 = 300.
        for (int b = 0; b < 4; ++b)
            value |= std::uint32_t(bytes[4 * i + static_cast<unsigned int>(b)]) << (8 * b);
        values[i] = static_cast<std::int32_t>(value);
    }
}
} // namespace

void CWndPlacement::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The loading code takes the values in this same order, so a new field belongs at the end,
        // with a higher schema.
        ar << m_state << m_left << m_top << m_right << m_bottom << m_minX << m_minY
           << m_splitterSize;
        return;
    }
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::ReadAsCurrent);
    ar >> m_state;
    std::int32_t rect[4];
    // The four values go through a local array, so a record that ends inside the rectangle leaves
    // the old one untouched.
    ReadExactly(ar, rect, 4);
    m_left = rect[0];
    m_top = rect[1];
    m_right = rect[2];
    m_bottom = rect[3];
    std::int32_t position[2];
    ReadExactly(ar, position, 2);
    m_minX = position[0];
    m_minY = position[1];
    // A record of schema 0 has no splitter size; the member keeps the value it had.
    if (schema >= 1)
        ar >> m_splitterSize;
}

CWndPlacement* CFrameLayout::Get(TPlacement& placement)
{
    // Made on first request. The layout keeps ownership, so the caller must not delete the result.
    if (!placement)
        placement = std::make_unique<CWndPlacement>();
    return placement.get();
}

CWndPlacement* CFrameLayout::NextSectionFramePlacement()
{
    // With every entry handed out, a new one is added and becomes the next. Otherwise a released
    // or loaded placement is used again.
    if (m_nextSection >= m_sections.size())
    {
        m_sections.push_back(std::make_unique<CWndPlacement>());
        m_nextSection = m_sections.size() - 1;
    }
    return m_sections[m_nextSection++].get();
}

void CFrameLayout::ReleaseSectionFramePlacement(const CWndPlacement* placement)
{
    const auto found =
        std::find_if(m_sections.begin(), m_sections.end(),
                     [placement](const TPlacement& p) { return p.get() == placement; });
    // A pointer that is not in the list, or a release when nothing is handed out, changes nothing.
    if (found == m_sections.end() || m_nextSection == 0)
        return;
    // After this, m_nextSection is the last slot in use, the one to be vacated. With A, B, C
    // handed out, releasing A gives B, C, A and a split at 2, so A is the next to be reused. The
    // rotation moves only the owning pointers; the placements keep their addresses for the frames
    // that hold them.
    --m_nextSection;
    const auto index = static_cast<std::size_t>(found - m_sections.begin());
    const auto target = m_sections.begin() + static_cast<std::ptrdiff_t>(m_nextSection);
    if (index < m_nextSection)
        std::rotate(found, found + 1, target + 1);
    else if (index > m_nextSection)
        std::rotate(target, found, found + 1);
}

void CFrameLayout::Serialize(CArchive& ar)
{
    // The single placements in their stored order, each with the schema that added it.
    struct TSingle
    {
        TPlacement* placement;
        unsigned int since;
    };
    // Storing and loading walk the same three tables, so their order is the record's format. They
    // are separate because the sections and the equipment columns are stored between them.
    const TSingle before[] = {{&m_mainFrame, 0}, {&m_modelFrame, 0}, {&m_paletteFrame, 0}};
    const TSingle after[] = {
        {&m_objectsManager, 0}, {&m_probeWindow, 1}, {&m_xyPlotFrame, 2}, {&m_equipmentTable, 3}};
    const TSingle last[] = {{&m_measureDialog, 4},
                            {&m_sectionInfoBar, 5},
                            {&m_transientBar, 6},
                            {&m_visualBar, 7},
                            {&m_infoBar, 8}};
    if (ar.IsStoring())
    {
        for (const TSingle& single : before)
            ar.WriteObject(single.placement->get());
        ar << static_cast<std::int32_t>(m_sections.size());
        for (const TPlacement& section : m_sections)
            ar.WriteObject(section.get());
        for (const TSingle& single : after)
            ar.WriteObject(single.placement->get());
        WriteIntArray(ar, m_equipmentColumns);
        for (const TSingle& single : last)
            ar.WriteObject(single.placement->get());
        return;
    }
    // A layout of a newer program may place its records otherwise: the caller keeps the
    // default layout rather than frames put where nobody asked.
    const unsigned int schema = LoadSettingsSchema(ar, kSchema, ENewerSchema::BadSchema);
    const auto read = [&ar](TPlacement& placement) {
        // The layout takes ownership of the object read and drops the previous one. A null record
        // leaves the pointer empty, and Get makes a placement when one is asked for.
        placement.reset(
            static_cast<CWndPlacement*>(ar.ReadOwnedObject(RUNTIME_CLASS(CWndPlacement))));
    };
    for (const TSingle& single : before)
        read(*single.placement);
    std::int32_t count = 0;
    ar >> count;
    // A negative count would become a huge size in the conversion below.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Each placement takes at least its two-byte tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    m_sections.clear();
    m_sections.resize(static_cast<std::size_t>(count));
    for (TPlacement& section : m_sections)
        read(section);
    // A null entry stands for a placement never made; the list hands out real ones only.
    std::erase_if(m_sections, [](const TPlacement& p) { return !p; });
    // A record of schema 2 holds the first three of these; the equipment table, its columns and
    // the whole last group are then skipped, and the skipped placements stay as they were.
    for (const TSingle& single : after)
        if (schema >= single.since)
            read(*single.placement);
    m_equipmentColumns.clear();
    if (schema >= 3)
        ReadIntArray(ar, m_equipmentColumns);
    for (const TSingle& single : last)
        if (schema >= single.since)
            read(*single.placement);
    // All loaded sections start out free, so the first frame opened gets the first stored
    // placement.
    m_nextSection = 0;
}

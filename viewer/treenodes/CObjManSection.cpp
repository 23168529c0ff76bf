// The section and probe nodes of the objects-manager tree.
#include "viewer/treenodes/CObjManSection.h"

#include "viewer/treenodes/IObjManSource.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "platform/CArchive.h"

#include <algorithm>

// Stores, copies and measures the section and probe nodes. Each holds its record in a unique_ptr
// that may be null, and the methods here either test it or pass the null on. Storing and reading
// both take the node part first and the record second, and reading replaces the record held
// before. A section needs the document's domain box for its extent, while a probe needs only its
// own position.
IMPLEMENT_SERIAL(CObjManSection, CObjManNode, CObjManSection::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CObjManProbe, CObjManNode, CObjManProbe::kSchema | VERSIONABLE_SCHEMA)

CObjManSection::CObjManSection() : CObjManNode(kRenamable)
{
}

CObjManSection::CObjManSection(std::unique_ptr<CPlotSection> section)
    : CObjManNode(kRenamable), m_section(std::move(section))
{
}

CObjManSection::~CObjManSection() = default;

void CObjManSection::Serialize(CArchive& ar)
{
    CObjManNode::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteObject(m_section.get());
    else
        m_section.reset(
            static_cast<CPlotSection*>(ar.ReadOwnedObject(RUNTIME_CLASS(CPlotSection))));
}

std::unique_ptr<CObjManNode> CObjManSection::Clone() const
{
    // The record goes in through the constructor, so each node owns its own section. A node
    // without one gives a copy without one.
    auto copy = std::make_unique<CObjManSection>(m_section ? m_section->CloneSettings() : nullptr);
    CopyTo(*copy);
    return copy;
}

std::unique_ptr<CObjManNode> CObjManProbe::Clone() const
{
    auto copy =
        std::make_unique<CObjManProbe>(m_probe ? std::make_unique<CProbe>(*m_probe) : nullptr);
    CopyTo(*copy);
    return copy;
}

CObjManProbe::CObjManProbe() : CObjManNode(kRenamable)
{
}

CObjManProbe::CObjManProbe(std::unique_ptr<CProbe> probe)
    : CObjManNode(kRenamable), m_probe(std::move(probe))
{
}

CObjManProbe::~CObjManProbe() = default;

void CObjManProbe::Serialize(CArchive& ar)
{
    CObjManNode::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteObject(m_probe.get());
    else
        m_probe.reset(static_cast<CProbe*>(ar.ReadOwnedObject(RUNTIME_CLASS(CProbe))));
}

int CObjManProbe::GetImageIndex() const
{
    // A node without a probe falls back to 63, the index CObjManGroupProbe also returns.
    return m_probe ? m_probe->GetImageIndex() : 63;
}

bool CObjManSection::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    // Without a section or a source, min and max are left as they were.
    const IObjManSource* source = GetObjManSource(this);
    if (!m_section || !source)
        return false;
    TPoint3D low;
    TPoint3D high;
    source->GetObjManDomainBox(low, high);
    // Normal codes 0, 1, 2 cut across z, y and x.
    const int axis = 2 - std::clamp(m_section->GetNormal(), 0, 2);
    // Both corners get the same value on the cut axis, so the box is flat there and spans the
    // domain on the other two. Normal 0 at position 5 gives axis 2, hence z = 5 in both corners.
    // The clamp keeps the axis a valid index: a normal of 7 counts as 2 and gives axis 0.
    low[axis] = m_section->GetPosition();
    high[axis] = m_section->GetPosition();
    if (accumulate)
    {
        AddToBox(low, min, max);
        AddToBox(high, min, max);
    }
    else
    {
        min = low;
        max = high;
    }
    return true;
}

bool CObjManProbe::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    // No document is needed here, unlike for a section.
    if (!m_probe)
        return false;
    if (accumulate)
        AddToBox(m_probe->GetPosition(), min, max);
    else
    {
        min = m_probe->GetPosition();
        max = m_probe->GetPosition();
    }
    return true;
}

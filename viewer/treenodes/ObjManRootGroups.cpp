// The group kinds of the user's result objects: their stored forms and clones.
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/IObjManSource.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>

// Stores and clones the groups of result objects, and moves whole streamline groups. CloneAs
// serves the groups without fields of their own, while the table group copies its mask as well.
// Section and streamline groups store their children through SerializeGroup with a class to
// accept; the streamline group adds its own check because it allows two kinds. Dragging a
// streamline group shifts its seeds by one common offset, inside a change opened by the first move
// and closed by the final one.
IMPLEMENT_SERIAL(CObjManGroupSection, CObjManGroup,
                 CObjManGroupSection::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CObjManGroupStreamtrace, CObjManGroup,
                 CObjManGroupStreamtrace::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CObjManGroupProbe, CObjManGroup, CObjManGroupProbe::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CObjManGroupLabel, CObjManGroup, CObjManGroupLabel::kSchema | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CObjManGroupTable, CObjManGroup, CObjManGroupTable::kSchema | VERSIONABLE_SCHEMA)

namespace
{

// Group is the concrete class, so the copy has the same class as the original; it must be default
// constructible. A kind with fields of its own sets them after CloneInto, as
// CObjManGroupTable::Clone does.
template <class Group> std::unique_ptr<CObjManNode> CloneAs(const Group& group)
{
    auto copy = std::make_unique<Group>();
    group.CloneInto(*copy);
    return copy;
}

} // namespace

void CObjManGroupSection::Serialize(CArchive& ar)
{
    SerializeGroup(ar, RUNTIME_CLASS(CObjManSection));
}

std::unique_ptr<CObjManNode> CObjManGroupSection::Clone() const
{
    return CloneAs(*this);
}

void CObjManGroupStreamtrace::Serialize(CArchive& ar)
{
    // Streamlines and streamline groups only, before writing as after reading.
    const auto isStreamline = [](const CObjManNode* node)
    {
        return node->IsKindOf(RUNTIME_CLASS(CObjManGroupStreamtrace)) ||
               node->IsKindOf(RUNTIME_CLASS(CObjManStreamtrace));
    };
    // All children are checked before the first write, so a refused group puts nothing into the
    // archive.
    if (ar.IsStoring())
        for (int i = 0; i < GetChildCount(); ++i)
            if (!isStreamline(GetChild(i)))
                ar.ThrowException(CArchiveException::badClass);
    // SerializeGroup takes a single class, so the common base of both allowed kinds is passed and
    // the narrower check is made here.
    SerializeGroup(ar, RUNTIME_CLASS(CObjManNode));
    if (ar.IsLoading())
    {
        for (int i = 0; i < GetChildCount(); ++i)
            if (!isStreamline(GetChild(i)))
            {
                // The children go before the exception is raised, so the group is not left holding
                // a node of another kind.
                DeleteAllChildren();
                ar.ThrowException(CArchiveException::badClass);
            }
        // The bits are added to the flags, so others that were read stay set.
        m_flags |= kRenamable | kCheckable;
    }
}

std::unique_ptr<CObjManNode> CObjManGroupStreamtrace::Clone() const
{
    return CloneAs(*this);
}

std::unique_ptr<CObjManNode> CObjManGroupProbe::Clone() const
{
    return CloneAs(*this);
}

std::unique_ptr<CObjManNode> CObjManGroupLabel::Clone() const
{
    return CloneAs(*this);
}

void CObjManGroupTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManGroup::Serialize(ar);
        ar << static_cast<std::int32_t>(m_groupMask);
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // Read as a part of another object rather than as an object of its own: our own form.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    if (schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManGroup::Serialize(ar);
    // As a signed 32-bit value, -1 has all bits set and becomes 0xFFFFFFFF in the cast below. That
    // is the result for schema 0, which stores no mask.
    std::int32_t mask = -1;
    if (schema >= 1)
        ar >> mask;
    m_groupMask = static_cast<std::uint32_t>(mask);
}

std::unique_ptr<CObjManNode> CObjManGroupTable::Clone() const
{
    auto copy = std::make_unique<CObjManGroupTable>();
    CloneInto(*copy);
    copy->m_groupMask = m_groupMask;
    return copy;
}

bool CObjManGroupStreamtrace::GetAnchorPoint(TPoint3D& point) const
{
    TPoint3D low;
    TPoint3D high;
    // On false the point is left untouched.
    if (CountLeaves() == 0 || !GetBoundingBox(low, high, false))
        return false;
    // Seeds from 2 to 6 on an axis put the anchor at 4.
    for (int a = 0; a < 3; ++a)
        point[a] = 0.5 * (low[a] + high[a]);
    return true;
}

void CObjManGroupStreamtrace::MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final,
                                     bool commit, int /*axis*/)
{
    IObjManSource* source = FindStreamlineSource(this);
    TPoint3D low;
    TPoint3D high;
    // Opening the change is the last test, so none is opened for a group without a source,
    // streamlines or a box. A refusal returns the old point.
    if (!source || CountLeaves() == 0 || !GetBoundingBox(low, high, false) ||
        (first && !source->BeginObjManStreamlineChange()))
    {
        point = old;
        return;
    }
    TPoint3D domainLow;
    TPoint3D domainHigh;
    source->GetObjManDomainBox(domainLow, domainHigh);
    TPoint3D offset;
    for (int a = 0; a < 3; ++a)
    {
        // The anchor may go as far as keeps the seeds' box in the domain.
        const double centre = 0.5 * (low[a] + high[a]);
        // With a domain of 0 to 10 and seeds from 2 to 4, the centre is 3 and may go from 1 to 9.
        // A wanted 20 becomes 9, the offset is 6 and the seeds end at 8 to 10. If the seeds' box
        // is wider than the domain, std::max makes both limits equal and the low sides are lined
        // up.
        const double from = domainLow[a] + centre - low[a];
        const double to = std::max(from, domainHigh[a] - high[a] + centre);
        point[a] = std::clamp(point[a], from, to);
        offset[a] = point[a] - centre;
    }
    // The offset is measured from the middle of the seeds' present box, taken afresh at each move,
    // so it is a step from where they are now and not from the start of the drag.
    source->TranslateStreamlineGroup(offset, this);
    if (final)
        source->EndObjManStreamlineChange(commit);
}

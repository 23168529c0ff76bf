// CObjManStreamtrace: the streamline node and its stored form.
#include "viewer/treenodes/CObjManStreamtrace.h"

#include "viewer/treenodes/IObjManSource.h"

#include "viewer/fields/CPlotStreamtrace.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>

// Ties a streamline node to the streamline it owns, stores and copies the pair, and turns drags
// into moves of the seed. Construction from a line, reading and cloning all install the line
// through SetStreamtrace, which links it back to the node. In a drag the first move opens a change
// on the document's source, each accepted move passes on a clamped seed, and the final one closes
// the change.
IMPLEMENT_SERIAL(CObjManStreamtrace, CObjManNode, CObjManStreamtrace::kSchema | VERSIONABLE_SCHEMA)

CObjManStreamtrace::CObjManStreamtrace() : CObjManNode(kRenamable | kCheckable)
{
}

CObjManStreamtrace::CObjManStreamtrace(std::unique_ptr<CPlotStreamtrace> line)
    : CObjManStreamtrace()
{
    SetStreamtrace(std::move(line));
}

CObjManStreamtrace::~CObjManStreamtrace() = default;

// The line is told its node here, so it has to be installed through this method rather than by
// assigning m_line. The previous line is destroyed, and null leaves the node without one.
void CObjManStreamtrace::SetStreamtrace(std::unique_ptr<CPlotStreamtrace> line)
{
    m_line = std::move(line);
    if (m_line)
        m_line->SetNode(this);
}

void CObjManStreamtrace::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManNode::Serialize(ar);
        ar.WriteObject(m_line.get());
        return;
    }
    // The value 0xFFFFFFFF stands for no schema given and is let through. Any other above kSchema
    // is refused before a member is read.
    unsigned int schema = ar.GetObjectSchema();
    if (schema != 0xFFFFFFFFu && schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManNode::Serialize(ar);
    SetStreamtrace(std::unique_ptr<CPlotStreamtrace>(ReadStreamtrace(ar)));
}

std::unique_ptr<CObjManNode> CObjManStreamtrace::Clone() const
{
    auto copy = std::make_unique<CObjManStreamtrace>();
    CopyTo(*copy);
    if (m_line)
    {
        // The new line is given the same context as the original, then its seed and two flags;
        // nothing else is carried over here.
        auto line = std::make_unique<CPlotStreamtrace>();
        line->AttachContext(m_line->GetContext());
        line->CopySeedFrom(*m_line);
        line->SetShortTrace(m_line->IsShortTrace());
        line->SetGenerated(m_line->IsGenerated());
        copy->SetStreamtrace(std::move(line));
    }
    return copy;
}

IObjManSource* FindStreamlineSource(const CObjManNode* node)
{
    for (; node; node = node->GetParent())
        if (IObjManSource* source = GetObjManSource(node))
            return source;
    return nullptr;
}

bool CObjManStreamtrace::GetAnchorPoint(TPoint3D& point) const
{
    // On false the point is left untouched.
    if (!m_line)
        return false;
    const double* seed = m_line->GetSeedPoint();
    point = TPoint3D{seed[0], seed[1], seed[2]};
    return true;
}

bool CObjManStreamtrace::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const
{
    TPoint3D seed;
    if (!GetAnchorPoint(seed))
        return false;
    if (!accumulate)
    {
        min = seed;
        max = seed;
    }
    else
        AddToBox(seed, min, max);
    return true;
}

void CObjManStreamtrace::MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final,
                                bool commit, int /*axis*/)
{
    IObjManSource* source = FindStreamlineSource(this);
    // The order of the tests matters: a change is opened only on the first move, and only once a
    // source and a line are known to exist. A refusal hands the old point back and moves nothing.
    if (!source || !m_line || (first && !source->BeginObjManStreamlineChange()))
    {
        point = old;
        return;
    }
    TPoint3D low;
    TPoint3D high;
    source->GetObjManDomainBox(low, high);
    // std::clamp needs an upper bound not below the lower one, which std::max ensures. With a box
    // from 0 to 10, a wanted 12 becomes 10.
    for (int a = 0; a < 3; ++a)
        point[a] = std::clamp(point[a], low[a], std::max(low[a], high[a]));
    source->MoveStreamlineSeed(point, m_line.get());
    // Closed after the seed has moved, so the last position belongs to the same change.
    if (final)
        source->EndObjManStreamlineChange(commit);
}

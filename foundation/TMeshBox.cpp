// TMeshBox: growing a record and the +x ray reachability test.
#include "foundation/TMeshBox.h"

#include "foundation/TMeshVertex.h"

// Boxes start empty or at one point and then only grow, leaving the face alone; the ray test reads
// the finished box.
void TMeshBox::SetEmpty()
{
    face = nullptr;
    box.SetEmpty();
}

void TMeshBox::SetPoint(const TMeshVertex& vertex)
{
    box.min = vertex.GetPoint();
    box.max = vertex.GetPoint();
}

void TMeshBox::IncludePoint(const TMeshVertex* vertex)
{
    if (vertex)
        box.IncludePoint(vertex->GetPoint());
}

void TMeshBox::Include(const TMeshBox* other)
{
    if (other)
        box.Include(other->box);
}

bool TMeshBox::IsReachableFrom(const TMeshVertex& p) const
{
    const TPoint3D& q = p.GetPoint();
    // The minimum x is left out because a ray starting before the box still runs into it: with x
    // from 2 to 5, p.x = -10 passes and 6 fails. A NaN coordinate rejects nothing.
    return !(q.x > box.max.x || q.y < box.min.y || q.y > box.max.y || q.z < box.min.z ||
             q.z > box.max.z);
}

TMeshBox TMeshBox::UnionOf(const std::vector<std::unique_ptr<TMeshBox>>& records)
{
    TMeshBox result;
    // Null entries are skipped by Include.
    for (const std::unique_ptr<TMeshBox>& record : records)
        result.Include(record.get());
    return result;
}

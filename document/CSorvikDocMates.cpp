// The mates as the objects manager edits and shows them: removing a mate or one of its
// members and the alignment of a member with its anchor face.
#include "document/CSorvikDoc.h"

#include "model/tree/CMateAnchor.h"

#include <cmath>

namespace
{
/// How far apart (metres) a member face may lie from the anchor's plane and still count as on it.
constexpr double kAlignedTolerance = 1e-6;
} // namespace

void CSorvikDoc::AddMate(CMateAnchor* anchor)
{
    if (anchor)
        m_mates.emplace_back(anchor);
}

void CSorvikDoc::RemoveMate(int mate, int member)
{
    CMateAnchor* anchor = GetMate(mate);
    if (!anchor)
        return;
    BeginUndoableEdit();
    if (member == -1)
    {
        // The list holds the last reference; the anchor lets go of its nodes first.
        anchor->ReleaseAll();
        m_mates.erase(m_mates.begin() + mate);
    }
    else
        anchor->RemoveMate(member);
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintMates, nullptr);
}

bool CSorvikDoc::IsMateAligned(int mate, int member) const
{
    const CMateAnchor* anchor = GetMate(mate);
    if (!anchor || member < 0 || member >= anchor->GetMateCount() || !anchor->GetMate(member))
        return false;
    TMateFace face;
    TMateFace other;
    anchor->GetFacePlane(face, false);
    anchor->GetMate(member)->GetFacePlane(other, false);
    return face.axis >= 0 && other.axis == face.axis && other.sign == -face.sign &&
           std::fabs(other.coordinate - face.coordinate) <= kAlignedTolerance;
}


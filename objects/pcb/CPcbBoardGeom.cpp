// The older board's outline, cut-outs and geometry with their archive forms.
#include "objects/pcb/CPcbBoardGeom.h"

#include "objects/pcb/PcbArchive.h"

#include "platform/CArchive.h"

// Stores and copies the shape of the older board: a thickness, one outline rectangle and a list of
// named cut-outs. The geometry writes its thickness itself and the rest as objects, which in turn
// write their corners. Reading and writing must keep the same field order, or older archives can
// no longer be read.
IMPLEMENT_SERIAL(CPcbBoardOutline_Rect, CObject, 1)
IMPLEMENT_SERIAL(CPcbBoardCutout_Rect, CObject, 1)
IMPLEMENT_SERIAL(CPcbBoardGeom, CObject, 1)

void CPcbBoardOutline_Rect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << MinX << MinY << MaxX << MaxY;
    else
        ar >> MinX >> MinY >> MaxX >> MaxY;
}

void CPcbBoardCutout_Rect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << Name << MinX << MinY << MaxX << MaxY;
    else
        ar >> Name >> MinX >> MinY >> MaxX >> MaxY;
}

CPcbBoardGeom::CPcbBoardGeom() = default;

CPcbBoardGeom::CPcbBoardGeom(const CPcbBoardGeom& other) : CObject(), Thickness(other.Thickness)
{
    // The outline may be null, but the loop below relies on every cut-out entry being set.
    if (other.Outline)
        Outline = std::make_unique<CPcbBoardOutline_Rect>(*other.Outline);
    for (const auto& cutout : other.Cutouts)
        Cutouts.push_back(std::make_unique<CPcbBoardCutout_Rect>(*cutout));
}

CPcbBoardGeom::~CPcbBoardGeom() = default;

void CPcbBoardGeom::SetDefaults(double size)
{
    Outline = std::make_unique<CPcbBoardOutline_Rect>();
    Outline->MaxX = size;
    Outline->MaxY = size;
    Cutouts.clear();
    // The thickness does not depend on `size`: a size of 0.1 gives an outline reaching 0.1 in x
    // and y, still 0.002 thick.
    Thickness = 0.002;
}

void CPcbBoardGeom::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << Thickness;
        ar.WriteObject(Outline.get());
        WriteOwnedList(ar, Cutouts);
        return;
    }
    ar >> Thickness;
    Outline = ReadOwned<CPcbBoardOutline_Rect>(ar);
    ReadOwnedList(ar, Cutouts);
}

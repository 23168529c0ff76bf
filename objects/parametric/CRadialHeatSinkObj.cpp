// The radial heat sink node: its archive form, resizing along z in place, its dialogs and
// the design-study parameters over its layout.
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "platform/CArchive.h"

#include <cmath>

// Holds a heat sink node whose parts come from a layout kept by the base class. A change takes one
// of two paths: SetSize shifts and stretches the existing children and then stores the new height,
// while a new fin count drops the generated children and has them built again. The design-study
// methods hand node parameters to the base class and treat the other types as layout counts.
// SetSize relies on the order in which the layout generates its children, so the two must change
// together.
IMPLEMENT_SERIAL(CRadialHeatSinkObj, CParametricObj,
                 VERSIONABLE_SCHEMA | CRadialHeatSinkObj::kSchema)

namespace
{
/// A count parameter's value as an int above 0; false for anything else.
bool PositiveCount(double value, int& count)
{
    // Written as a negated range so that NaN fails too. The upper bound is 2 to the power 31, the
    // first value an int cannot hold; below it the cast is defined and drops the fraction, so 7.9
    // gives 7.
    if (!(value >= 1.0 && value < 2147483648.0))
        return false;
    count = static_cast<int>(value);
    return true;
}
} // namespace

CRadialHeatSinkObj::CRadialHeatSinkObj() : CParametricObj(new CRadialHeatSinkLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CRadialHeatSinkObj::Clone() const
{
    return new CRadialHeatSinkObj(*this);
}

void CRadialHeatSinkObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
}

CRadialHeatSinkLayout* CRadialHeatSinkObj::GetRadialLayout() const
{
    return dynamic_cast<CRadialHeatSinkLayout*>(GetLayout());
}

TPoint3D CRadialHeatSinkObj::GetSize() const
{
    return GetBoxExtent(*this);
}

void CRadialHeatSinkObj::SetSize(const TPoint3D& size)
{
    CRadialHeatSinkLayout* layout = GetRadialLayout();
    if (!layout)
        return;
    const int n = layout->FinCount;
    // With fewer than two fins there is no gap to spread, and the divisor n - 1 below would be 0
    // or less. The negated test also turns away a NaN gap.
    if (n < 2 || !(layout->GetFinGap() > 0.0))
        return;
    double mx = 0.0;
    double my = 0.0;
    double mz = 0.0;
    layout->GetMinSize(mx, my, mz);
    if (!(size.z >= mz))
        return;
    const double dz = size.z - layout->Height;
    if (dz == 0.0)
        return;
    // The n fins have n - 1 gaps, which share the growth evenly. With 5 fins and 40 more in height
    // f is 10: the fins move by 0, 10, 20, 30 and 40, and the four segments grow by 10.
    const double f = dz / (n - 1);
    if (f == 0.0)
        return;
    const int generated = std::min(GetGeneratedCount(), GetChildCount());
    int k = 0;
    // The index steps follow the generated order: an optional contact post, then fin, segment,
    // fin, segment and so on up to the last fin.
    for (int i = layout->ContactPost != 0 ? 1 : 0; i < generated; i += 2, ++k)
    {
        CTransform& fin = GetChild(i)->GetTransform();
        fin.SetTranslation(fin.GetTranslation() + TPoint3D{0.0, 0.0, k * f});
        if (i + 1 >= generated)
            break;
        CNodeObj* post = GetChild(i + 1);
        const TPoint3D postSize = post->GetSize();
        post->SetSize({postSize.x, postSize.y, postSize.z + f});
        CTransform& at = post->GetTransform();
        at.SetTranslation(at.GetTranslation() + TPoint3D{0.0, 0.0, k * f});
    }
    layout->Height = size.z;
}

int CRadialHeatSinkObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CRadialHeatSinkObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

bool CRadialHeatSinkObj::IsParamSupported(int type) const
{
    if (IsNodeParamType(type))
        return CParametricObj::IsParamSupported(type);
    return GetRadialLayout() && type >= kParamFinCount && type <= kParamCellsAlongDiameter;
}

bool CRadialHeatSinkObj::GetParamValue(int type, double& value) const
{
    if (IsNodeParamType(type))
        return CParametricObj::GetParamValue(type, value);
    const CRadialHeatSinkLayout* layout = GetRadialLayout();
    if (!layout)
        return false;
    switch (type)
    {
    case kParamFinCount:
        value = layout->FinCount;
        return true;
    case kParamCellsBetweenFins:
        value = layout->CellsBetweenFins;
        return true;
    case kParamCellsAlongDiameter:
        value = layout->CellsAlongDiameter;
        return true;
    default:
        return false;
    }
}

bool CRadialHeatSinkObj::SetParamValue(int type, double value)
{
    if (IsNodeParamType(type))
        return CParametricObj::SetParamValue(type, value);
    CRadialHeatSinkLayout* layout = GetRadialLayout();
    int count = 0;
    if (!layout || !PositiveCount(value, count))
        return false;
    switch (type)
    {
    case kParamFinCount:
    {
        const int old = layout->FinCount;
        layout->FinCount = count;
        // The count is stored first because the gap is asked of the layout, and it is put back
        // when the fins would overlap. A gap of exactly 0 passes here, while SetSize needs one
        // above 0.
        if (count >= 2 && !(layout->GetFinGap() >= 0.0))
        {
            layout->FinCount = old;
            return false;
        }
        RemoveGeneratedChildren();
        Regenerate();
        return true;
    }
    case kParamCellsBetweenFins:
        layout->CellsBetweenFins = count;
        return true;
    case kParamCellsAlongDiameter:
        layout->CellsAlongDiameter = count;
        return true;
    default:
        return false;
    }
}

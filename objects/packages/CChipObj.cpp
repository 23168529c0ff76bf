// The IC package node: its layout's type, sizes, archive form and design-study parameters.
#include "objects/packages/CChipObj.h"

#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/PackageParts.h"

#include "objects/parametric/IParametricDialogs.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"

#include "platform/CArchive.h"

// Presents an IC package as a tree node while leaving its data in the layout; the node adds no
// fields of its own. Sizes and power are read from the layout found by GetChipLayout, and accepted
// changes are written there and followed by Regenerate, so the parts match the new values. Power
// may sit in one of two places: the layout's own power property, which is tried first, or the
// properties the layout points to. Position and the enabled state bypass the layout and go to the
// base class.
IMPLEMENT_SERIAL(CChipObj, CParametricObj, VERSIONABLE_SCHEMA | CChipObj::kSchema)

namespace
{
/// The layout a new package starts with: DELPHI and TO-220 layouts come only from an existing
/// package's change of type, so those and unknown types give the two-resistor one.
ObjRefHolder<CObjLayout> FirstLayoutOfType(int type)
{
    if (type == CChipObjLayout_DEL::kType || type == CChipObjLayout_TO2::kType)
        type = CChipObjLayout_RES::kType;
    CChipObjLayout* layout = CChipObj::NewLayoutOfType(type);
    // An unknown type yields null from NewLayoutOfType, so the fallback here ensures that the base
    // constructor receives a layout.
    return ObjRefHolder<CObjLayout>(layout ? layout : new CChipObjLayout_RES);
}
} // namespace

// The new layout comes back without a holder; both callers in this code wrap it at once.
CChipObjLayout* CChipObj::NewLayoutOfType(int type)
{
    switch (type)
    {
    case CChipObjLayout_RES::kType:
        return new CChipObjLayout_RES;
    case CChipObjLayout_DEL::kType:
        return new CChipObjLayout_DEL;
    case CChipObjLayout_Bga::kType:
        return new CChipObjLayout_Bga;
    case CChipObjLayout_Dip::kType:
        return new CChipObjLayout_Dip;
    case CChipObjLayout_Qfp::kType:
        return new CChipObjLayout_Qfp;
    case CChipObjLayout_TO2::kType:
        return new CChipObjLayout_TO2;
    default:
        return nullptr;
    }
}

CChipObj::CChipObj() : CChipObj(CChipObjLayout_RES::kType)
{
}

// The temporary holder lives until the base constructor returns, so the base must have taken its
// own hold on the layout by then.
CChipObj::CChipObj(int type) : CParametricObj(FirstLayoutOfType(type).Get())
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

// The copy constructor is defaulted and this class has no fields, so what is copied or shared is
// decided by the base class.
CNodeObj* CChipObj::Clone() const
{
    return new CChipObj(*this);
}

void CChipObj::Serialize(CArchive& ar)
{
    (void)SerializeParametricPart(ar, kSchema, 0);
}

// The cast also gives null for a layout of a foreign kind, which is why the methods below test the
// result before using it.
CChipObjLayout* CChipObj::GetChipLayout() const
{
    return dynamic_cast<CChipObjLayout*>(GetLayout());
}

void CChipObj::SetLayoutKind(int kind)
{
    const ObjRefHolder<CObjLayout> layout(NewLayoutOfType(kind));
    if (layout)
        SetLayout(layout.Get());
}

int CChipObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CChipObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

bool CChipObj::IsSizeValid(const TPoint3D& /*size*/) const
{
    const CChipObjLayout* layout = GetChipLayout();
    return layout && layout->IsWidthValid() && layout->IsLengthValid() &&
           layout->IsThicknessValid();
}

// Axes are judged separately, so a request can be taken in part. With a minimum of 0.001 on all
// axes, a size of (0.02, 0.0005, 0.002) changes Width and Thickness and keeps Length.
void CChipObj::SetSize(const TPoint3D& size)
{
    CChipObjLayout* layout = GetChipLayout();
    if (!layout)
        return;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!layout->GetMinSize(x, y, z))
        return;
    if (size.x >= x)
        layout->Width = size.x;
    if (size.y >= y)
        layout->Length = size.y;
    if (size.z >= z)
        layout->Thickness = size.z;
    // Runs even when no axis was taken.
    Regenerate();
}

TPoint3D CChipObj::GetSize() const
{
    const CChipObjLayout* layout = GetChipLayout();
    return layout ? TPoint3D{layout->Width, layout->Length, layout->Thickness} : TPoint3D();
}

// Gives -1 both without a layout and for the common base layout, whose own type is -1.
int CChipObj::GetKindNameId() const
{
    const CChipObjLayout* layout = GetChipLayout();
    const int type = layout ? layout->GetType() : -1;
    return type < 0 ? -1 : static_cast<int>(GetChipTypeNameId(type));
}

bool CChipObj::IsParamSupported(int type) const
{
    // Position and enabled are settled before the layout is looked up, so they work on a package
    // without one.
    if (type >= PARAM_POS_X && type <= PARAM_POS_Z)
        return true;
    if (type == PARAM_ENABLED)
        return CParametricObj::IsParamSupported(type);
    const CChipObjLayout* layout = GetChipLayout();
    if (!layout)
        return false;
    if (type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z)
        return layout->GetType() == CChipObjLayout_RES::kType;
    // The range covers the six types NewLayoutOfType can make and shuts out the base layout's -1.
    if (type == kParamPower)
        return layout->GetType() >= 0 && layout->GetType() <= 5;
    return false;
}

bool CChipObj::GetParamValue(int type, double& value) const
{
    if ((type >= PARAM_POS_X && type <= PARAM_POS_Z) || type == PARAM_ENABLED)
        return CParametricObj::GetParamValue(type, value);
    CChipObjLayout* layout = GetChipLayout();
    if (!layout || !IsParamSupported(type))
        return false;
    switch (type)
    {
    case PARAM_SIZE_X:
        value = layout->Width;
        return true;
    case PARAM_SIZE_Y:
        value = layout->Length;
        return true;
    case PARAM_SIZE_Z:
        value = layout->Thickness;
        return true;
    // IsParamSupported has turned away everything but sizes and power, so what gets past this
    // switch is the power.
    default:
        break;
    }
    if (const CDependentPropImpl* own = layout->GetOwnPower())
    {
        value = own->GetIndependentValue();
        return true;
    }
    // The value is left to the properties' own answer; without properties the result is false.
    const CModelProps* props = layout->GetPowerProps();
    return props && props->GetParamValue(kParamPower, value);
}

bool CChipObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    CChipObjLayout* layout = GetChipLayout();
    if (type != kParamPower || !layout)
        return false;
    if (const CDependentPropImpl* own = layout->GetOwnPower())
    {
        value.Assign(*own);
        return true;
    }
    const CModelProps* props = layout->GetPowerProps();
    return props && props->GetParamDependent(kParamPower, value);
}

// Writes to the same place GetParamDependent reads from, own power first. The return value does
// not tell whether the value was taken; only the rebuild depends on that.
bool CChipObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    CChipObjLayout* layout = GetChipLayout();
    if (type != kParamPower || !layout)
        return false;
    bool taken = false;
    if (CDependentPropImpl* own = layout->GetOwnPower())
    {
        own->Assign(value);
        taken = true;
    }
    else if (CModelProps* props = layout->GetPowerProps())
    {
        const CDependentPropImpl copy(value);
        taken = props->SetParamDependent(kParamPower, copy);
    }
    if (taken)
        Regenerate();
    // Studies read the answer of the dependent form as "nothing more to do".
    return false;
}

bool CChipObj::SetParamValue(int type, double value)
{
    if ((type >= PARAM_POS_X && type <= PARAM_POS_Z) || type == PARAM_ENABLED)
        return CParametricObj::SetParamValue(type, value);
    CChipObjLayout* layout = GetChipLayout();
    if (!layout || !IsParamSupported(type))
        return false;
    if (type == kParamPower)
    {
        bool taken = false;
        if (CDependentPropImpl* own = layout->GetOwnPower())
        {
            own->SetIndependentValue(value);
            taken = true;
        }
        else if (CModelProps* props = layout->GetPowerProps())
        {
            taken = props->SetParamValue(kParamPower, value);
        }
        if (taken)
            Regenerate();
        // A study goes on to the next package only when this one took its value.
        return taken;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0.0))
        return false;
    // Only the three size types reach this point, so the last branch means Z. This choice and the
    // one for the check must pick the same axis, or one size would be changed and another tested.
    double CChipObjLayout::*member = type == PARAM_SIZE_X   ? &CChipObjLayout::Width
                                     : type == PARAM_SIZE_Y ? &CChipObjLayout::Length
                                                            : &CChipObjLayout::Thickness;
    bool (CChipObjLayout::*check)() const = type == PARAM_SIZE_X ? &CChipObjLayout::IsWidthValid
                                            : type == PARAM_SIZE_Y
                                                ? &CChipObjLayout::IsLengthValid
                                                : &CChipObjLayout::IsThicknessValid;
    // The checks read the layout's fields, so the value has to be stored before it can be tested.
    // With a minimum of 0.001, a value of 0.0005 is stored, fails, is replaced by the old one, and
    // the call returns false without a rebuild.
    const double old = layout->*member;
    layout->*member = value;
    if (!(layout->*check)())
    {
        layout->*member = old;
        return false;
    }
    Regenerate();
    return true;
}

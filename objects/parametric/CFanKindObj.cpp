// The node operations the axial and the crossflow fan share.
#include "objects/parametric/CFanKindObj.h"

#include "objects/parametric/FanParts.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/LayoutParts.h"

#include "model/props/CProps_FAN.h"

// Holds the node behaviour that does not depend on the fan's shape: image choice, dialogs and the
// power parameter. The image and the power parameter reach the fan set through the virtual
// GetFanProps, which the concrete node answers from its layout and which may return null.
IMPLEMENT_DYNAMIC(CFanKindObj, CParametricObj)

CFanKindObj::CFanKindObj(CObjLayout* layout, int imageIndex, int failedImageIndex)
    : CParametricObj(layout), m_nImageIndex(imageIndex), m_nFailedImageIndex(failedImageIndex)
{
    // Clears the size lock, since the concrete fans can be resized through SetSize.
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

TPoint3D CFanKindObj::GetSize() const
{
    return GetBoxExtent(*this);
}

int CFanKindObj::GetImageIndex() const
{
    // Without a fan set the ordinary image is shown; the failed one needs a set marked as failed.
    const CProps_FAN* fan = GetFanProps();
    return fan && fan->Values().m_bFailed ? m_nFailedImageIndex : m_nImageIndex;
}

int CFanKindObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent);
}

CDialog* CFanKindObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

TFanPowerParam CFanKindObj::PowerParam() const
{
    // Made afresh for each call, so it works on the set the layout holds at that moment. The
    // const_cast lets the const getters share this helper with the setters.
    return {const_cast<CFanKindObj&>(*this), GetFanProps(), true};
}

bool CFanKindObj::IsParamSupported(int type) const
{
    return PowerParam().IsSupported(type);
}

bool CFanKindObj::GetParamValue(int type, double& value) const
{
    return PowerParam().GetValue(type, value);
}

bool CFanKindObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    return PowerParam().GetDependent(type, value);
}

bool CFanKindObj::SetParamValue(int type, double value)
{
    return PowerParam().SetValue(type, value);
}

bool CFanKindObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    return PowerParam().SetDependent(type, value);
}

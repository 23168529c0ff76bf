// C2DDrawItem: the reference on the preprocessed component and the axis queries the painters
// ask of the item's placement.
#include "views/model2d/C2DDrawItem.h"

#include "check/CPreprocObj.h"

#include "model/tree/CCompObj.h"

C2DDrawItem::C2DDrawItem(CPreprocObj* source) : m_source(source) {}

C2DDrawItem::~C2DDrawItem() = default;

CCompObj* C2DDrawItem::GetComponent() const
{
    return m_source.Get() ? m_source->GetComponent() : nullptr;
}

int C2DDrawItem::GetKind() const
{
    return m_source.Get() ? m_source->m_nKind : -1;
}

int C2DDrawItem::GetGeometry() const
{
    return m_source.Get() ? m_source->m_nGeomCode : -1;
}

int C2DDrawItem::ViewAxisOf(int local, int& sign) const
{
    const TAxesOrientation& orientation = toView.GetOrientation();
    for (int axis = 0; axis < 3; ++axis)
        if (orientation.entry[axis].axis == local)
        {
            sign = orientation.entry[axis].sign;
            return axis;
        }
    sign = 1;
    return local;
}

int C2DDrawItem::ViewAxisOf(int local) const
{
    int sign = 1;
    return ViewAxisOf(local, sign);
}

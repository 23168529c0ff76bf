// C2DDrawItem: the reference on the preprocessed component and what the painters ask of it.
#include "views/model2d/C2DDrawItem.h"

#include "check/CPreprocObj.h"

#include "model/tree/CCompObj.h"

C2DDrawItem::C2DDrawItem(CPreprocObj* source) : m_source(source)
{
}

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

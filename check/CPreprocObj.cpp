// The preprocessed component record.
#include "check/CPreprocObj.h"

#include "model/tree/CCompObj.h"

CPreprocObj::CPreprocObj() = default;

CPreprocObj::~CPreprocObj() = default;

void CPreprocObj::SetComponent(CCompObj* component)
{
    m_component.Assign(component);
}

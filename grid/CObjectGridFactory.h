// CObjectGridFactory: the grid library's answer to the model's requests for object grids. The
// program registers one at start-up (SetObjectGridFactory); groups then make, read and copy
// their grids through it.
#pragma once

#include "model/IObjectGrid.h"

class CObjectGridFactory : public IObjectGridFactory
{
public:
    IObjectGrid* CreateObjectGrid(CGroupObj* owner, int kind) const override;
    const CRuntimeClass* GetObjectGridClass() const override;
    IObjectGrid* AsObjectGrid(CObject* object) const override;
};

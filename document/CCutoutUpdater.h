// CCutoutUpdater: cut-outs of older files had the plain box shape; they get the cut-out box
// shape of the same size, which the grid and the solver treat as a cut-out.
#pragma once

#include "model/tree/INodeProcessor.h"

class CCutoutUpdater : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;
};

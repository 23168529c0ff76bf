// CRMUpdater: resistor models of older files could be a plain conducting body. After such a
// load each one becomes the two-resistor network that conducts as the body did, with
// resistances from the component's size and the body's conductivity.
#pragma once

#include "model/tree/INodeProcessor.h"

class CRMUpdater : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;
};

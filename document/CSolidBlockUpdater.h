// CSolidBlockUpdater: older files modelled a liquid-cooled body as a solid block of the
// cooled type. After such a load each such block gives way to a cold plate that carries its
// coolant and its cooling resistance spread over the component's largest face.
#pragma once

#include "model/tree/INodeProcessor.h"

class CSolidBlockUpdater : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;
};

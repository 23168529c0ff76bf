// CImpObjResUpdater: after a project is loaded, every imported body records its current
// approximation steps as the steps its boxes were built for, so that the next build of the
// body keeps the boxes the file holds instead of approximating the body again.
#pragma once

#include "model/tree/INodeProcessor.h"

class CImpObjResUpdater : public INodeProcessor
{
public:
    /// Records the steps of an imported body; always goes on.
    int Process(const NodeTraversal& record) override;

    int GetCount() const { return m_count; }

private:
    int m_count = 0;
};

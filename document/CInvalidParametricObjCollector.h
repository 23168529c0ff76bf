// CInvalidParametricObjCollector: parametric objects of old files whose layout cannot be
// expressed by the parameters of this program; the document turns each into a plain group of
// its parts.
#pragma once

#include "model/tree/INodeProcessor.h"

#include "foundation/ObjRefHolder.h"

#include <vector>

class CNodeObj;

class CInvalidParametricObjCollector : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;

    /// What was gathered, in walk order, each held by a reference.
    const std::vector<ObjRefHolder<CNodeObj>>& GetObjects() const { return m_objects; }

private:
    std::vector<ObjRefHolder<CNodeObj>> m_objects;
};

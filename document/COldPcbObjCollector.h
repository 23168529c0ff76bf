// COldPcbObjCollector: the older parametric PCB objects of a project from before the current
// PCB object; the document turns each into a plain group of its parts after loading. Found by
// class name, as the document holds none of the PCB boards' code.
#pragma once

#include "model/tree/INodeProcessor.h"

#include "foundation/ObjRefHolder.h"

#include <vector>

class CNodeObj;
struct CRuntimeClass;

class COldPcbObjCollector : public INodeProcessor
{
public:
    COldPcbObjCollector();
    int Process(const NodeTraversal& record) override;

    /// What was gathered, in walk order, each held by a reference.
    const std::vector<ObjRefHolder<CNodeObj>>& GetObjects() const { return m_objects; }

private:
    /// Null when the program holds no such class: then nothing is gathered.
    const CRuntimeClass* m_class;
    std::vector<ObjRefHolder<CNodeObj>> m_objects;
};

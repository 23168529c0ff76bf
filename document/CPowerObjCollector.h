// CPowerObjCollector: gathers the objects of a model whose heat power the user may set in a
// spreadsheet, with their paths and powers, for the power-file export and for matching the
// rows of an imported file with objects. Also the power accessors of an object: the heat
// power of components, or the heat power of wall patches when an object has no other.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/tree/INodeProcessor.h"

#include "platform/CString.h"

#include <vector>

class CNodeObj;

/// One object with power: the object, its path below the model root and a copy of its power.
struct TPowerObject
{
    CNodeObj* node = nullptr;
    CString path;
    CDependentPropImpl power;
};

class CPowerObjCollector : public INodeProcessor
{
public:
    /// Parameter ids that carry heat power, in the order they are asked.
    static constexpr int kParamPower = 7;
    static constexpr int kParamWallPower = 75;

    /// `selectedOnly`: take only objects that are selected or lie below a selected group.
    explicit CPowerObjCollector(bool selectedOnly) : m_selectedOnly(selectedOnly) {}

    int Process(const NodeTraversal& record) override;

    /// The objects taken, in the order of the walk.
    const std::vector<TPowerObject>& GetObjects() const { return m_objects; }
    std::vector<TPowerObject> TakeObjects() { return std::move(m_objects); }

private:
    bool m_selectedOnly;
    std::vector<TPowerObject> m_objects;
};

/// The objects with power below `root` (the model root), depth first; paths leave out the
/// hidden levels.
std::vector<TPowerObject> CollectPowerObjects(CNodeObj* root, bool selectedOnly);

/// The object's power (parameter 7, else 75); false when it has none.
bool GetObjectPower(const CNodeObj& node, CDependentPropImpl& power);
/// Sets the object's power (parameter 7 when the object offers it, else 75); false when it
/// has none.
bool SetObjectPower(CNodeObj& node, const CDependentPropImpl& power);

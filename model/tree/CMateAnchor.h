// CMateAnchor: the anchor face of a mate with the member faces that are to lie against it, in
// the order in which they were added. The project document keeps the anchors and stores them in
// its project file, after the model, so that their nodes read back as the model's own nodes.
#pragma once

#include "model/tree/CMateObj.h"

#include "foundation/Array.h"
#include "foundation/ObjRefHolder.h"

class CMateAnchor : public CMateObj
{
    DECLARE_SERIAL(CMateAnchor)

public:
    static constexpr unsigned int kSchema = 1;

    /// No face and no members.
    CMateAnchor() = default;
    ~CMateAnchor() override = default;

    /// Drops every member, then releases the anchor's node and moved object and forgets the face.
    void Reset() override;
    /// False, after ReleaseAll, when the anchor's own face no longer belongs to a model (the test
    /// of CMateObj::IsValid). Otherwise every member that is no longer valid is dropped, from the
    /// last to the first, and the answer is true, also when no member is left.
    bool IsValid() override;

    /// Appends a member face; the anchor holds it from then on. Null, the anchor itself and
    /// other anchors are not taken.
    void AddMate(CMateObj* mate);
    /// Drops the member at `index`; nothing for an index outside the list.
    void RemoveMate(int index);
    /// Releases the anchor's node and moved object and drops every member.
    void ReleaseAll();

    int GetMateCount() const { return m_mates.GetCount(); }
    /// Member `index` (valid indexes only).
    CMateObj* GetMate(int index) const { return m_mates[index].Get(); }

    /// Schema 1: the CMateObj class tag and the anchor's face in its form, the member count
    /// (32-bit) and each member as an object. Schema 0 has the face without the class tag.
    /// Reading refuses (badClass) a base tag of another class and a member that is an anchor;
    /// null members are left out.
    void Serialize(CArchive& ar) override;

private:
    Array<ObjRefHolder<CMateObj>> m_mates;
};

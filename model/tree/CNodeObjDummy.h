// CNodeObjDummy: a placeholder node of the objects-manager pane, which shows library entries
// as nodes without building the objects: it answers the image and the kind it was given and
// carries the tag by which the pane finds its entry. Never stored.
#pragma once

#include "model/tree/CNodeObj.h"

class CNodeObjDummy : public CNodeObj
{
    DECLARE_DYNAMIC(CNodeObjDummy)

public:
    explicit CNodeObjDummy(int tag);
    CNodeObjDummy(const CNodeObjDummy& other) = default;

    CNodeObj* Clone() const override;

    int GetImageIndex() const override { return m_nImageIndex; }
    void SetImageIndex(int index) { m_nImageIndex = index; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetTag() const { return m_nTag; }

private:
    int m_nImageIndex = -1;
    int m_nKind = 0;
    int m_nTag;
};

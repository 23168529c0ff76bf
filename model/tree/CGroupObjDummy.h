// CGroupObjDummy: a placeholder group of the objects-manager pane (a library folder shown as a
// group); it answers the image and the kind it was
// given and carries the tag by which the pane finds its entry. Never stored.
#pragma once

#include "model/tree/CGroupObj.h"

class CGroupObjDummy : public CGroupObj
{
    DECLARE_DYNAMIC(CGroupObjDummy)

public:
    /// A group's defaults; the pane gives it its name, image, kind and protection flags.
    explicit CGroupObjDummy(int tag);
    CGroupObjDummy(const CGroupObjDummy& other) = default;

    CNodeObj* Clone() const override;

    int GetImageIndex() const override { return m_nImageIndex; }
    void SetImageIndex(int index) { m_nImageIndex = index; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetTag() const { return m_nTag; }

private:
    int m_nTag;
    int m_nImageIndex = -1;
    int m_nKind = 0;
};

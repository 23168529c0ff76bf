// CObjArrayDlg: the objects array's dialog: the source object's extent shown, read-only, and
// the shared array fields.
#pragma once

#include "dialogs/parametric/CArrayDlgBase.h"

// Answers the shared array dialog's questions about element size, counts and pitch from the
// source's extent and the working layout.
class CObjArrayLayout;
class CObjArrayObj;

class CObjArrayDlg : public CArrayDlgBase
{
    DECLARE_DYNAMIC(CObjArrayDlg)

public:
    static constexpr UINT kTemplate = 355;

    CObjArrayDlg(CObjArrayObj* object, IModelDocument* document, CWnd* parent);
    ~CObjArrayDlg() override;

    const TPoint3D& GetElementExtent() const { return m_size; }

protected:
    void InitKind() override;
    void ExchangeElementSize(CDataExchange* pDX) override;
    double GetElementSize(int axis) const override { return m_size[axis]; }
    int& Count(int axis) override;
    TPoint3D& Pitch() override;
    // Only an axis with a positive extent is checked: a source of 2 x 1 x 0 gives true, true,
    // false.
    bool ChecksOuter(int axis) const override { return m_size[axis] > 0.0; }

private:
    CObjArrayLayout* Working() const;

    TPoint3D m_size;
};

// CPcbObj: the older parametric PCB object, a board with placed components generated from a
// CPcbLayout. Projects of old versions still hold it; the document turns each into a plain
// group right after loading.
#pragma once

#include "model/parametric/CParametricObj.h"

class CPcbLayout;

class CPcbObj : public CParametricObj
{
    DECLARE_SERIAL(CPcbObj)

public:
    static constexpr unsigned int kSchema = 3;
    static constexpr int kImageIndex = 27;
    static constexpr int kKindNameId = 678;

    /// An empty layout; no parts until the defaults are set.
    CPcbObj();
    CPcbObj(const CPcbObj& other) = default;

    CNodeObj* Clone() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    /// The board editor, modal: 1 when it ended with OK.
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    /// The board editor, modeless; null when its window could not be made.
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    CPcbLayout* GetPcbLayout() const;

    /// Schema 3: the class tag of CParametricObj and its part; schemas 0 to 2 hold the part
    /// without the tag, under this object's schema.
    void Serialize(CArchive& ar) override;
};

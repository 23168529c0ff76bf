// CSelectVariableDialog: "Select Variable", the scalar and the vector variable of the current
// section, each from a list that starts with "None". OK sets both in one update of the
// document.
#pragma once

#include "platform/window/CDialog.h"

class CPlot3DDoc;

class CSelectVariableDialog : public CDialog
{
public:
    static constexpr UINT kTemplateId = 145;
    static constexpr int kScalarList = 1172;
    static constexpr int kVectorList = 1174;
    /// The text of the entry without a variable.
    static constexpr unsigned int kNoneTextId = 269;

    CSelectVariableDialog(CPlot3DDoc& doc, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillLists();
    void ApplySelection();

    CPlot3DDoc& m_doc;
};

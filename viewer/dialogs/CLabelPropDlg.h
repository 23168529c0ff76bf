// CLabelPropDlg: the "Properties" dialog of a text mark-up: its text, font and colour, shown
// live in the 3-D view while "Preview" is on; Cancel brings the mark-up back as it was.
// EditProperties opens this dialog or the line-and-ellipse one by the mark-up's kind.
#pragma once

#include "ui/CColorButton.h"

#include "platform/paint/CFont.h"
#include "platform/window/CDialog.h"

#include <memory>

class CObjManLabel;
class CObjManNode;

/// Opens the property dialog of the mark-up's kind, modal over `parent`; true on OK.
bool EditProperties(CObjManLabel& label, CWnd* parent);

/// What both mark-up dialogs share: the mark-up, its copy to go back to, the colour button,
/// the preview switch, and the redraw of the 3-D view.
class CLabelDlgBase : public CDialog
{
    DECLARE_DYNAMIC(CLabelDlgBase)

public:
    static constexpr int kColor = 1436;
    static constexpr int kPreview = 1440;

    CLabelDlgBase(UINT templateId, const char* resource, CObjManLabel& label, CWnd* parent);
    ~CLabelDlgBase() override;

    /// Our own template (the viewer's ids share one range with the modeller's).
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    /// The name, text, font, width and colour back from the copy.
    void OnCancel() override;
    void OnOK() override;

    int IsPreviewOn() const { return m_bPreview; }

protected:
    /// Stores the fields into the mark-up; false when a field did not read (the mark-up keeps
    /// what the fields before it gave).
    virtual bool Apply() = 0;
    /// With preview on: apply and redraw the 3-D view.
    void Preview();
    void OnColorClicked();
    void OnPreviewClicked();

    CObjManLabel& m_label;
    std::unique_ptr<CObjManNode> m_backup;
    CColorButton m_colorButton;
    COLORREF m_rgb = 0;
    int m_bPreview = 1;

    DECLARE_MESSAGE_MAP()

private:
    const char* m_resource;
    bool m_ready = false;
};

class CLabelPropDlg : public CLabelDlgBase
{
    DECLARE_DYNAMIC(CLabelPropDlg)

public:
    static constexpr UINT kTemplateId = 475;
    static constexpr int kSelectFont = 1435;
    static constexpr int kText = 1437;

    CLabelPropDlg(CObjManLabel& label, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    bool Apply() override;
    void OnTextChange();
    void OnSelectFont();

    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
    LOGFONT m_font;
};

class CGeomLabelPropDlg : public CLabelDlgBase
{
    DECLARE_DYNAMIC(CGeomLabelPropDlg)

public:
    static constexpr UINT kTemplateId = 484;
    static constexpr int kWidth = 1448;

    CGeomLabelPropDlg(CObjManLabel& label, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    bool Apply() override;
    void OnWidthChange();

    DECLARE_MESSAGE_MAP()

private:
    double m_width = 1.0;
};

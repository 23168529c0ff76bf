// The mark-up property dialogs: text, font and colour of a text; width and colour of a line or
// an ellipse; each with its live preview and its way back on Cancel.
#include "viewer/dialogs/CLabelPropDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/treenodes/CObjManLabel.h"

#include "platform/CResourceStore.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CFontDialog.h"
#include "platform/window/DDX.h"

#include <map>
#include <string>

namespace
{
// An edit gives its lines with line feeds; a mark-up keeps carriage return and line feed.
CString ToMarkUpLines(const CString& text)
{
    // Existing carriage returns are dropped and one is put before each line feed, so "a\nb" and
    // "a\r\nb" both become "a\r\nb" and repeated conversion adds nothing.
    std::string out;
    for (char c : text.str())
    {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return CString(out.c_str());
}
} // namespace

// Lines and ellipses get the width dialog, every other kind the text dialog. The label is changed
// in place, and true means that the user closed with OK.
bool EditProperties(CObjManLabel& label, CWnd* parent)
{
    if (label.GetKind() == CObjManLabel::kLine || label.GetKind() == CObjManLabel::kEllipse)
        return CGeomLabelPropDlg(label, parent).DoModal() == IDOK;
    return CLabelPropDlg(label, parent).DoModal() == IDOK;
}

// ---------------------------------------------------------------------------------------------
// CLabelDlgBase

IMPLEMENT_DYNAMIC(CLabelDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CLabelDlgBase, CDialog)
    ON_BN_CLICKED(CLabelDlgBase::kColor, OnColorClicked)
    ON_BN_CLICKED(CLabelDlgBase::kPreview, OnPreviewClicked)
END_MESSAGE_MAP()

CLabelDlgBase::CLabelDlgBase(UINT templateId, const char* resource, CObjManLabel& label,
                             CWnd* parent)
    : CDialog(templateId, parent), m_label(label), m_backup(label.Clone()), m_resource(resource)
{
}

// Defined here, where the types behind the owning pointers are complete.
CLabelDlgBase::~CLabelDlgBase() = default;

// Parses each template once and keeps it for later dialogs with the same resource name. A resource
// that is not found leaves the slot empty, so null is returned and the next call looks again.
const CDialogTemplate* CLabelDlgBase::GetDialogTemplate()
{
    static std::map<std::string, std::unique_ptr<CDialogTemplate>> s_templates;
    auto& slot = s_templates[m_resource];
    if (!slot)
        if (const auto data = CResourceStore::Find(m_resource))
            slot = std::make_unique<CDialogTemplate>(CDialogTemplate::Parse(*data, m_resource));
    return slot.get();
}

BOOL CLabelDlgBase::OnInitDialog()
{
    m_rgb = m_label.GetColor();
    m_bPreview = 1;
    (void)m_colorButton.SubclassDlgItem(kColor, this);
    m_colorButton.SetColor(m_rgb);
    const BOOL result = CDialog::OnInitDialog();
    // Set only after the base call has loaded the controls. Filling an edit raises its change
    // notification, and a preview at that moment would read fields that are not loaded yet.
    m_ready = true;
    return result;
}

// Every change handler ends here: Apply writes the current fields to the real label, then the
// scene is redrawn if the document has a view. With the preview box cleared, changes wait in the
// dialog until OK.
void CLabelDlgBase::Preview()
{
    // The fields' own loading changes nothing yet.
    if (!m_bPreview || !m_ready)
        return;
    (void)Apply();
    if (const CPlot3DDoc* doc = dynamic_cast<const CPlot3DDoc*>(m_label.GetDocument()))
        if (IPlotSceneView* view = doc->GetSceneView())
            view->RedrawScene();
}

void CLabelDlgBase::OnColorClicked()
{
    m_rgb = m_colorButton.GetColor();
    Preview();
}

void CLabelDlgBase::OnPreviewClicked()
{
    // Clearing the box does not take back what was already previewed; ticking it applies the
    // pending changes at once.
    m_bPreview = IsDlgButtonChecked(kPreview) ? 1 : 0;
    Preview();
}

// Applies regardless of the preview box, since changes made without preview have not reached the
// label. The result is ignored, so a field that does not read does not keep the dialog open.
void CLabelDlgBase::OnOK()
{
    (void)Apply();
    EndDialog(IDOK);
}

void CLabelDlgBase::OnCancel()
{
    // The preview has been writing to the real label, so its properties are put back from the
    // clone made in the constructor, before any change. A property that a dialog newly edits must
    // be added to this list as well.
    const auto* backup = static_cast<const CObjManLabel*>(m_backup.get());
    m_label.SetName(backup->GetName());
    m_label.SetText(backup->GetText());
    m_label.SetFont(backup->GetFont());
    m_label.SetColor(backup->GetColor());
    m_label.SetLineWidth(backup->GetLineWidth());
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------------------------
// CLabelPropDlg

IMPLEMENT_DYNAMIC(CLabelPropDlg, CLabelDlgBase)

BEGIN_MESSAGE_MAP(CLabelPropDlg, CLabelDlgBase)
    ON_EN_CHANGE(CLabelPropDlg::kText, OnTextChange)
    ON_BN_CLICKED(CLabelPropDlg::kSelectFont, OnSelectFont)
END_MESSAGE_MAP()

CLabelPropDlg::CLabelPropDlg(CObjManLabel& label, CWnd* parent)
    : CLabelDlgBase(kTemplateId, "quenvale/dialogs/475-markup-text.json", label, parent),
      m_font(label.GetFont())
{
}

BOOL CLabelPropDlg::OnInitDialog()
{
    // Text and font are fetched before the base call, which copies m_text into the edit.
    m_text = m_label.GetText();
    m_font = m_label.GetFont();
    return CLabelDlgBase::OnInitDialog();
}

void CLabelPropDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kPreview, m_bPreview);
    DDX_Text(pDX, kText, m_text);
}

bool CLabelPropDlg::Apply()
{
    // Only the text and the preview box come through the exchange; font and colour are kept in
    // members by their own handlers and are written even if the read fails.
    const bool stored = UpdateData(TRUE) != FALSE;
    m_label.SetText(ToMarkUpLines(m_text));
    m_label.SetFont(m_font);
    m_label.SetColor(m_rgb);
    return stored;
}

void CLabelPropDlg::OnTextChange()
{
    Preview();
}

void CLabelPropDlg::OnSelectFont()
{
    // The font dialog starts from the current choice, and m_font changes only on OK. The label
    // sees the new font when Apply next runs.
    CFontDialog dialog(&m_font, this);
    if (dialog.DoModal() == IDOK)
        dialog.GetCurrentFont(&m_font);
    Preview();
}

// ---------------------------------------------------------------------------------------------
// CGeomLabelPropDlg

IMPLEMENT_DYNAMIC(CGeomLabelPropDlg, CLabelDlgBase)

BEGIN_MESSAGE_MAP(CGeomLabelPropDlg, CLabelDlgBase)
    ON_EN_CHANGE(CGeomLabelPropDlg::kWidth, OnWidthChange)
END_MESSAGE_MAP()

CGeomLabelPropDlg::CGeomLabelPropDlg(CObjManLabel& label, CWnd* parent)
    : CLabelDlgBase(kTemplateId, "quenvale/dialogs/484-markup-shape.json", label, parent)
{
}

BOOL CGeomLabelPropDlg::OnInitDialog()
{
    m_width = m_label.GetLineWidth();
    return CLabelDlgBase::OnInitDialog();
}

void CGeomLabelPropDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kPreview, m_bPreview);
    if (!pDX->m_bSaveAndValidate)
    {
        DDX_Text(pDX, kWidth, m_width);
        return;
    }
    // A width that does not read fails the store without a message; the last one stays.
    pDX->PrepareEditCtrl(kWidth);
    double width = 0.0;
    // Fail leaves the exchange by an exception, so the assignment below is not reached and m_width
    // keeps its last readable value.
    if (!ParseDdxDouble(GetDlgItemText(kWidth), width))
        pDX->Fail();
    m_width = width;
}

bool CGeomLabelPropDlg::Apply()
{
    const bool stored = UpdateData(TRUE) != FALSE;
    m_label.SetColor(m_rgb);
    // The fraction is cut off, not rounded: 2.7 is stored as 2. After a failed read this writes
    // the last good width again, so clearing the field to type a new number does not disturb the
    // shape.
    m_label.SetLineWidth(static_cast<int>(m_width));
    return stored;
}

void CGeomLabelPropDlg::OnWidthChange()
{
    Preview();
}

// The artwork import dialog: opening a DXF drawing or a Gerber file, the layer list and its
// preview, the unit, thickness, material and orientation, and the results for the PCB layers.
#include "exchange/artwork/dialog/CDXFImportDlg.h"

#include "exchange/artwork/gerber/GerberReader.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/DDX.h"

#include <filesystem>
#include <sstream>

namespace
{
/// `format` with its first "%s" replaced by `text`.
CString FillName(const CString& format, const CString& text)
{
    // Only the first "%s" is replaced and `text` is not scanned again, so a file name that itself
    // holds a "%" goes in unchanged. A format without "%s" comes back as it is.
    std::string result(format.GetString());
    const std::size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, text.GetString());
    return CString(result.c_str());
}

/// The part of a path after its last separator ("/" or "\").
CString FileNameOf(const CString& path)
{
    // "C:\art/top.gbr" gives "top.gbr". A path with no separator is returned whole, and one that
    // ends in a separator gives an empty name.
    const std::string text(path.GetString());
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
}
} // namespace

BEGIN_MESSAGE_MAP(CDXFImportDlg, CDialog)
    ON_COMMAND(ID_TBDXF_OPEN, OnOpen)
    ON_COMMAND(ID_TBDXF_IMPORT, OnImportAndExit)
    ON_COMMAND(ID_TBDXF_HELP, OnHelp)
    ON_LBN_SELCHANGE(CDXFImportDlg::IDC_LAYERS, OnLayerSelChange)
    ON_CBN_SELCHANGE(ID_TBDXF_COMBO, OnUnitsSelEndOk)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDXFImportDlg::CDXFImportDlg(const CUnitsTable* units, CString* artworkPath, CWnd* parent)
    : CDialog(IDD, parent), m_units(units), m_artworkPath(artworkPath)
{
    // The view gets a pointer to the dialog's own `orientation`, so a double click on the gadget
    // changes the result directly and no copying back is needed. The resets in OpenFile and
    // OnLayerSelChange reach the gadget the same way.
    m_view.SetOrientationStore(&orientation);
    if (const TQuantityDef* length = m_units ? m_units->GetQuantity(kLengthQuantity) : nullptr)
        unitIndex = length->GetSelectedIndex();
}

CDXFImportDlg::~CDXFImportDlg() = default;

// `selected` holds list positions. They serve as layer indices because OpenFile inserts the layers
// into the list in artwork order; sorting or filtering the list would break this lookup.
const TDXFLayer* CDXFImportDlg::GetSelectedLayer(int i) const
{
    if (i < 0 || i >= selected.GetCount())
        return nullptr;
    return artwork.GetLayer(selected[i]);
}

// Only the text from the last dot counts, in either case: "board.DXF" is a DXF drawing, while
// "board.dxf.gbr" and a name without a dot go to the Gerber reader.
bool CDXFImportDlg::IsDxfPath(const CString& path)
{
    const std::string text(path.GetString());
    const std::size_t dot = text.rfind('.');
    return dot != std::string::npos && CString(text.c_str() + dot).CompareNoCase(".dxf") == 0;
}

BOOL CDXFImportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    lastPath = m_artworkPath != nullptr ? *m_artworkPath : CString();
    if (lastPath.IsEmpty())
    {
        // The overload with an error code does not throw; on failure the path is simply empty.
        std::error_code error;
        lastPath = CString(std::filesystem::current_path(error).string().c_str());
    }
    (void)m_layerList.SubclassDlgItem(IDC_LAYERS, this);
    if (m_materialCombo.SubclassDlgItem(IDC_MATERIAL, this))
    {
        // Each item carries its position in kMaterialIds as item data, and OnImportAndExit reads
        // that back, so the result does not depend on the order in which the list shows the names.
        for (int i = 0; i < 3; ++i)
            m_materialCombo.SetItemData(m_materialCombo.AddString(LoadResString(kMaterialIds[i])),
                                        static_cast<DWORD_PTR>(i));
        m_materialCombo.SetCurSel(0);
    }
    // The label's own text is the template. It must be read before UpdateThicknessLabel overwrites
    // it, because the "%s" is gone from the control afterwards.
    thicknessLabelFormat = GetDlgItemText(IDC_THICKNESS_LABEL);
    UpdateThicknessLabel();
    // The title is likewise taken once, before any file name is added, so opening a second file
    // replaces the name in the brackets instead of adding another.
    titleFormat = GetWindowText() + " [%s]";
    (void)m_view.SubclassDlgItem(IDC_PREVIEW, this);
    FillUnits();
    // The units apply to DXF drawings alone, so the label and the list stay hidden until OpenFile
    // meets one.
    for (const int id : {IDC_UNITS_LABEL, static_cast<int>(ID_TBDXF_COMBO)})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    SetStatus(notSelectedText);
    EnableImport(false);
    UpdateData(FALSE);
    return TRUE;
}

// Without a units table or its length quantity the list stays empty and `unitIndex` keeps the 0 it
// started with.
void CDXFImportDlg::FillUnits()
{
    if (!m_unitsCombo.SubclassDlgItem(ID_TBDXF_COMBO, this))
        return;
    const TQuantityDef* length = m_units ? m_units->GetQuantity(kLengthQuantity) : nullptr;
    if (length == nullptr)
        return;
    for (int i = 0; i < length->GetUnitCount(); ++i)
        m_unitsCombo.SetItemData(m_unitsCombo.AddString(length->GetUnit(i)->GetName()),
                                 static_cast<DWORD_PTR>(i));
    m_unitsCombo.SetCurSel(unitIndex);
}

void CDXFImportDlg::UpdateThicknessLabel()
{
    // The field shows the thickness in the display length unit, whatever the drawing's unit.
    const TQuantityDef* length = m_units ? m_units->GetQuantity(kLengthQuantity) : nullptr;
    // Without a table there is no display unit, and the label falls back to metres, the unit
    // `thickness` is held in.
    const TUnitDef* unit = length ? length->GetSelectedUnit() : nullptr;
    SetDlgItemText(IDC_THICKNESS_LABEL,
                   FillName(thicknessLabelFormat, unit ? unit->GetName() : CString("m")));
}

// Runs in both directions: UpdateData(FALSE) fills the controls from the members, UpdateData(TRUE)
// reads them back. The thickness is converted between the member and the display unit on the way,
// so code outside this method can work with the member alone.
void CDXFImportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_UnitDouble(pDX, IDC_THICKNESS, thickness, m_units, kLengthQuantity, false);
    DDX_Check(pDX, IDC_INVERTED, inverted);
}

void CDXFImportDlg::SetStatus(const CString& text)
{
    SetDlgItemText(IDC_STATUS, text);
}

CString CDXFImportDlg::GetStatusText() const
{
    return GetDlgItemText(IDC_STATUS);
}

// Gives LB_ERR when the list has no window yet or nothing is selected. Callers pass that straight
// to artwork.GetLayer and test the layer for null, so they need no check of their own. With
// several items selected this is the topmost one.
int CDXFImportDlg::CaretItem() const
{
    if (m_layerList.GetSafeHwnd() == nullptr || m_layerList.GetSelCount() <= 0)
        return LB_ERR;
    int first = LB_ERR;
    m_layerList.GetSelItems(1, &first);
    return first;
}

void CDXFImportDlg::EnableImport(bool enable)
{
    if (CWnd* button = GetDlgItem(ID_TBDXF_IMPORT))
        button->EnableWindow(enable);
}

void CDXFImportDlg::OnOpen()
{
    CFileDialog dialog(TRUE, "gbr", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       LoadResStringOr(kFilterId, "").GetString(), this);
    const CString title = LoadResStringOr(kTitleId, "Select Gerber or DXF File");
    // The structure keeps only a pointer to the text, so `title` has to be a named local that
    // lives until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = lastPath;
    // Cancelling leaves the artwork, list and preview that are already open untouched.
    if (dialog.DoModal() != IDOK)
        return;
    OpenFile(dialog.GetPathName());
}

// Puts the dialog back into its "nothing loaded" state first and then reads, so a file that fails
// to give a layer cannot leave parts of the previous one on show.
void CDXFImportDlg::OpenFile(const CString& path)
{
    lastPath = path;
    // The view holds bare pointers to entities of the artwork's layers. It has to drop them before
    // artwork.Reset(), or a repaint could follow pointers to entities that are gone.
    m_view.Clear();
    SetStatus(notSelectedText);
    orientation = 1;
    m_view.Invalidate();
    artwork.Reset();
    EnableImport(false);
    SetWindowText(FillName(titleFormat, FileNameOf(path)));
    isDxf = IsDxfPath(path);
    for (const int id : {IDC_UNITS_LABEL, static_cast<int>(ID_TBDXF_COMBO)})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(isDxf ? SW_SHOW : SW_HIDE);
    {
        // The enclosing block limits the wait cursor to the reading; it is gone before any message
        // box can appear below.
        CWaitCursor wait;
        if (isDxf)
            (void)artwork.ReadDxfFile(path.GetString());
        else
        {
            // The reader's diagnostics are of no use to the user here.
            std::ostringstream diagnostics;
            Gerber::GerberReader reader(diagnostics);
            std::vector<Gerber::Paths> sets = reader.ReadFile(path.GetString());
            // A file that paints nothing (not Gerber at all, or empty) gives no layer.
            if (!sets.empty())
                artwork.AddGerberLayer(sets);
        }
    }
    // The list is rebuilt from the artwork in index order, which is what lets list positions stand
    // for layer indices elsewhere.
    m_layerList.RemoveAllItems();
    for (int i = 0; i < artwork.GetLayerCount(); ++i)
    {
        const TDXFLayer& layer = *artwork.GetLayer(i);
        if (m_layerList.InsertItem(i, {i, layer.name, layer.colour}) == LB_ERR)
            AfxMessageBox(CString("Error"));
    }
    // The import button was disabled above and stays so on this path.
    if (artwork.GetLayerCount() == 0)
    {
        SetStatus(FillName(LoadResStringOr(kNothingReadId, "No layers could be read from %s"),
                           path));
        return;
    }
    // Selecting an item from code sends no LBN_SELCHANGE, so the handler is called by hand to fill
    // the preview and enable the import.
    m_layerList.SetSel(0, TRUE);
    OnLayerSelChange();
}

// Previews one layer, the first selected, even when several are selected for import. Each change
// of selection also sets the orientation back to 1, so a turn made earlier is lost.
void CDXFImportDlg::OnLayerSelChange()
{
    const int item = CaretItem();
    const TDXFLayer* layer = artwork.GetLayer(item);
    if (layer == nullptr)
    {
        EnableImport(false);
        return;
    }
    m_view.Clear();
    orientation = 1;
    Array<const IDXFEntity*> entities;
    TBox2D box;
    if (layer->CollectEntities(entities, box))
    {
        // The box widened to the drawing area's proportions.
        CRect client(0, 0, 0, 0);
        if (m_view.GetSafeHwnd())
            m_view.GetClientRect(&client);
        // A client area too small for the margins gives a negative width or height here; the test
        // below then leaves the box unwidened and avoids a division by zero.
        const CRect drawing = CDXFImportView::DrawingRect(client.Width(), client.Height());
        const double bw = box.max.x - box.min.x;
        const double bh = box.max.y - box.min.y;
        if (drawing.Width() > 0 && drawing.Height() > 0)
        {
            // Only the side that is too short grows, equally at both ends, so the layer stays
            // centred and undistorted. For a 200 by 100 drawing area r is 0.5: a box of 10 by 2
            // gains 1.5 below and above and becomes 10 by 5, while one of 2 by 10 gains 9 on each
            // side and becomes 20 by 10.
            const double r = static_cast<double>(drawing.Height()) / drawing.Width();
            if (bw > 0 && r > bh / bw)
            {
                box.min.y -= (r * bw - bh) / 2;
                box.max.y += (r * bw - bh) / 2;
            }
            else if (bh > 0 && r < bh / bw)
            {
                box.min.x -= (bh / r - bw) / 2;
                box.max.x += (bh / r - bw) / 2;
            }
        }
        m_view.Show(std::move(entities), box, layer->colour);
        CString status;
        // The bounds shown are those of the widened box, so they can exceed the layer's real
        // extent.
        status.Format("Entities: %d, Bounds: {%g, %g} - {%g, %g} ",
                      layer->lines.GetCount() + layer->polygons.GetCount(), box.min.x, box.min.y,
                      box.max.x, box.max.y);
        SetStatus(status);
    }
    Invalidate();
    m_view.Invalidate();
    EnableImport(true);
}

void CDXFImportDlg::OnUnitsSelEndOk()
{
    // With no selection the result is negative and the earlier unit is kept.
    const int selection = m_unitsCombo.GetCurSel();
    if (selection >= 0)
        unitIndex = static_cast<int>(m_unitsCombo.GetItemData(selection));
    // The label keeps naming the unit the thickness field is exchanged in; the fields stay as
    // they were entered.
    if (UpdateData(TRUE))
        UpdateData(FALSE);
}

// Checks first and stores afterwards: each early return leaves the dialog open with `selected` and
// `materialIndex` as they were.
void CDXFImportDlg::OnImportAndExit()
{
    if (!UpdateData(TRUE))
        return;
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative ones.
    if (!(thickness > 0.0))
    {
        AfxMessageBox(kThicknessMessageId, MB_ICONERROR);
        if (CWnd* field = GetDlgItem(IDC_THICKNESS))
            field->SetFocus();
        return;
    }
    if (artwork.GetLayer(CaretItem()) == nullptr)
    {
        AfxMessageBox(LoadResStringOr(kSelectLayerMessageId, "Please select Layer first"));
        return;
    }
    // The selection is copied into members because the list's window no longer exists once DoModal
    // has returned, while the caller reads the results after that.
    const int count = m_layerList.GetSelCount();
    Array<int> indices;
    indices.Reserve(count);
    for (int i = 0; i < m_layerList.GetCount(); ++i)
        if (m_layerList.GetSel(i) > 0)
            indices.Add(i);
    selected = std::move(indices);
    // Stays -1 when the combo box has no window or no selection.
    const int material = m_materialCombo.GetSafeHwnd() ? m_materialCombo.GetCurSel() : -1;
    materialIndex =
        material >= 0 ? static_cast<int>(m_materialCombo.GetItemData(material)) : -1;
    EndDialog(IDOK);
}

void CDXFImportDlg::OnHelp()
{
    // Help is answered by the main window's F1 handling.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KEYDOWN, VK_F1, 0);
}

void CDXFImportDlg::OnDestroy()
{
    // Written however the dialog ends, so a cancelled import still remembers the last file opened.
    // If none was opened, the starting path goes back, which may be the current directory.
    if (m_artworkPath != nullptr)
        *m_artworkPath = lastPath;
    CDialog::OnDestroy();
}

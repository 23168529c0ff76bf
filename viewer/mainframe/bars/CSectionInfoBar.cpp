// CSectionInfoBar: the section's plane from the bar's controls, the sweep animation and its
// recording for a film, the clip switches, and the alignment with a variable or an object.
#include "viewer/mainframe/bars/CSectionInfoBar.h"

#include "viewer/mainframe/bars/SectionSweep.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CFrameLayout.h"

#include "viewer/dialogs/CSelectObjectDlg.h"
#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/DibFiles.h"

#include "platform/NumberText.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CWndPeer.h"

#include <algorithm>
#include <cfloat>
#include <tuple>

namespace
{
/// The controls a running sweep switches: enabled while it runs, or not.
struct TSweepEnableRow
{
    // Id of a control in the bar; ApplyEnableTable passes it to EnableDlgItem, which skips an id
    // that has no control.
    int id;
    // True keeps the control usable during a sweep. Without a section the row is disabled whatever
    // this says.
    bool whileRunning;
};
// GO is left out on purpose: UpdateAlignmentControls enables it for any section, since the same
// button stops a running sweep.
constexpr TSweepEnableRow kSweepEnableTable[] = {
    {CSectionInfoBar::kAxisX, true},          {CSectionInfoBar::kAxisY, true},
    {CSectionInfoBar::kAxisZ, true},          {CSectionInfoBar::kSpeed, true},
    {CSectionInfoBar::kRepeat, true},         {CSectionInfoBar::kPositionSlider, false},
    {CSectionInfoBar::kPositionEdit, false},  {CSectionInfoBar::kModeVariable, false},
    {CSectionInfoBar::kModeObject, false},    {CSectionInfoBar::kVariableMin, false},
    {CSectionInfoBar::kVariableMax, false},   {CSectionInfoBar::kObjectMin, false},
    {CSectionInfoBar::kObjectMax, false},     {CSectionInfoBar::kObjectCentre, false},
    {CSectionInfoBar::kVariableCombo, false}, {CSectionInfoBar::kAvi, false},
    {CSectionInfoBar::kClip, false},          {CSectionInfoBar::kClipPlus, false},
    {CSectionInfoBar::kClipMinus, false},
};

struct TSectionBarTip
{
    int id;
    const char* text;
};
constexpr TSectionBarTip kSectionBarTips[] = {
    {CSectionInfoBar::kGo, "Start"},
    {CSectionInfoBar::kAxisX, "X Normal (Alt+X)"},
    {CSectionInfoBar::kAxisY, "Y Normal (Alt+Y)"},
    {CSectionInfoBar::kAxisZ, "Z Normal (Alt+Z)"},
    {CSectionInfoBar::kRepeat, "Repeat"},
    {CSectionInfoBar::kAvi, "Export to AVI File"},
    {CSectionInfoBar::kPositionSlider, "Arrows-slow, PgUp/PgDn-fast"},
    {CSectionInfoBar::kSpeed, "Speed"},
};

// Indexed by axis, 0 to 2 for X to Z. OnAxis goes the other way by subtracting kAxisX, so the
// three ids have to stay consecutive.
constexpr int kAxisIds[3] = {CSectionInfoBar::kAxisX, CSectionInfoBar::kAxisY,
                             CSectionInfoBar::kAxisZ};
/// The object radios in their group's order: minimum, centre, maximum.
constexpr int kObjectChoiceIds[3] = {CSectionInfoBar::kObjectMin, CSectionInfoBar::kObjectCentre,
                                     CSectionInfoBar::kObjectMax};
// Indexed by m_variableChoice: 0 is the minimum and 1 the maximum, the same numbers
// VariableAlignment takes.
constexpr int kVariableChoiceIds[2] = {CSectionInfoBar::kVariableMin,
                                       CSectionInfoBar::kVariableMax};
constexpr const char* kAxisLetters[3] = {"X", "Y", "Z"};
} // namespace

IMPLEMENT_DYNAMIC(CSectionInfoBar, CDialog)

BEGIN_MESSAGE_MAP(CSectionInfoBar, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CSectionInfoBar::kAxisX, CSectionInfoBar::kAxisZ, OnAxis)
    ON_BN_CLICKED(CSectionInfoBar::kGo, OnGo)
    ON_BN_CLICKED(CSectionInfoBar::kRepeat, OnRepeat)
    ON_BN_CLICKED(CSectionInfoBar::kAvi, OnAvi)
    ON_BN_CLICKED(CSectionInfoBar::kClip, OnClip)
    ON_BN_CLICKED(CSectionInfoBar::kClipPlus, OnClip)
    ON_BN_CLICKED(CSectionInfoBar::kClipMinus, OnClip)
    ON_BN_CLICKED(CSectionInfoBar::kModeVariable, OnAlignMode)
    ON_BN_CLICKED(CSectionInfoBar::kModeObject, OnAlignMode)
    ON_CBN_SELCHANGE(CSectionInfoBar::kVariableCombo, OnVariableSelected)
    ON_CONTROL_RANGE(BN_CLICKED, CSectionInfoBar::kVariableMax, CSectionInfoBar::kVariableMin,
                     OnVariableChoice)
    ON_CONTROL_RANGE(BN_CLICKED, CSectionInfoBar::kObjectCentre, CSectionInfoBar::kObjectMin,
                     OnObjectChoice)
    ON_BN_CLICKED(CSectionInfoBar::kChooseObject, OnChooseObject)
    ON_BN_CLICKED(CSectionInfoBar::kAlign, OnAlign)
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSectionInfoBar::CSectionInfoBar(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement)
    : CDialog(kTemplateId, nullptr), m_doc(doc), m_units(units), m_placement(placement)
{
    // "..." picks one component of the document's tree, the present one focused.
    m_chooseObject = [this](CObjManNode*& node)
    {
        quenvale::CSelectObjectDlg dialog(m_doc, this, false);
        dialog.m_pCurrentObject = node;
        if (dialog.DoModal() != IDOK)
            return false;
        // Written only after OK, so a cancelled dialog leaves the caller's node as it was.
        node = dialog.m_pCurrentObject;
        return true;
    };
}

CSectionInfoBar::~CSectionInfoBar() = default;

// The section counts its normals in the opposite order to the axes: X (0) is code 2, Y (1) is code
// 1, Z (2) is code 0. The mapping is its own inverse, so Refresh uses the same three numbers to
// get from code to axis. Any other axis gives -1.
int CSectionInfoBar::NormalCodeOfAxis(int axis)
{
    static constexpr int kCodes[3] = {2, 1, 0};
    return axis >= 0 && axis <= 2 ? kCodes[axis] : -1;
}

BOOL CSectionInfoBar::CreateBar(CWnd* parent)
{
    // Set before the window exists, so PostNcDestroy deletes the object when the window goes. The
    // bar must therefore come from new, and nobody else may delete it.
    m_modeless = true;
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

const CDialogTemplate* CSectionInfoBar::GetDialogTemplate()
{
    return GetBarTemplate();
}

const CDialogTemplate* CSectionInfoBar::GetBarTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/368-section-position.json");
}

BOOL CSectionInfoBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText("Section : Not Selected");
    (void)m_combo.SubclassDlgItem(kVariableCombo, this);
    (void)m_positionSlider.SubclassDlgItem(kPositionSlider, this);
    (void)m_speedSlider.SubclassDlgItem(kSpeed, this);
    // The sliders are set up only if their control was found in the template; the later uses of
    // the position slider test its handle in the same way.
    if (m_positionSlider.GetSafeHwnd())
    {
        m_positionSlider.SetRange(0, SectionSweep::kSliderMax);
        // Tics are made once the bar is visible. CreateBar leaves it hidden, so normally
        // WindowProc makes them on the first WM_SHOWWINDOW.
        m_ticsMade = false;
        if (IsWindowVisible())
            MakePositionTics();
        (void)m_positionSlider.SetPageSize(20);
    }
    if (m_speedSlider.GetSafeHwnd())
    {
        m_speedSlider.SetRange(0, SectionSweep::kMaxSpeed);
        m_speedSlider.SetTicFreq(1);
        m_speedSlider.SetPos(m_speed);
    }
    CheckDlgButton(kRepeat, m_repeat ? 1 : 0);
    // R stays the toolkit's push-like check box, with its picture in place of the letter.
    CBitmap repeatPicture;
    if (LoadPictureResource(kRepeatPicture, repeatPicture) &&
        m_repeatButton.SubclassDlgItem(kRepeat, this))
        (void)m_repeatButton.SetBitmap(repeatPicture, RGB(255, 0, 255));
    // GO and the film button show pictures, magenta showing through.
    for (const UINT picture : {kGoPicture, kStopPicture, kAviPicture})
        (void)AddPngResourceBitmap("quenvale", picture);
    for (auto [button, id, picture] :
         {std::tuple{&m_goButton, kGo, kGoPicture}, std::tuple{&m_aviButton, kAvi, kAviPicture}})
        if (button->SubclassDlgItem(id, this))
        {
            button->SetBitmap(picture, RGB(255, 0, 255));
            button->SetTextStyle(FooButton::kNoText);
        }
    (void)m_tips.Create(this);
    for (const TSectionBarTip& tip : kSectionBarTips)
        if (CWnd* control = GetDlgItem(tip.id))
        {
            (void)m_tips.AddTool(control, tip.text);
            if (CWndPeer* peer = control->GetPeer())
                peer->SetToolTip(tip.text, 0);
        }
    m_tips.Activate(TRUE);
    // Only a rectangle with a positive width and height counts as a stored placement. Its top left
    // corner is used alone; the size stays that of the template.
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
        SetWindowPos(nullptr, m_placement->m_left, m_placement->m_top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes last because it fills the combo and moves the slider, which must be attached to their
    // controls by then.
    Refresh(kPartAll);
    return TRUE;
}

void CSectionInfoBar::EnableDlgItem(int id, bool enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CSectionInfoBar::ShowDlgItem(int id, bool show)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Sets the coarse state from section and sweep. UpdateAlignmentControls has to follow it, because
// that narrows some of the same controls further, such as the clip sides when clipping is off.
void CSectionInfoBar::ApplyEnableTable()
{
    for (const TSweepEnableRow& row : kSweepEnableTable)
        EnableDlgItem(row.id, m_section && (!m_running || row.whileRunning));
}

// Refresh

void CSectionInfoBar::Refresh(int parts)
{
    // Before the window exists nothing is shown; OnInitDialog makes a full refresh later from the
    // members.
    if (!GetSafeHwnd())
        return;
    // The unit label is bound on the first refresh that succeeds in it; until then each call tries
    // again, even one with no parts.
    if (!m_labelBound)
    {
        m_labelBound = m_positionLabel.Bind(this, kPositionLabel, kLengthQuantity, m_units, this);
        if (m_labelBound)
            m_positionLabel.UpdateUnit();
    }
    if (parts == 0)
        return;
    // Without a section the parts do not matter: the title, the edit and the enable states go to
    // their empty form, while the members for position and alignment keep their values.
    if (!m_section)
    {
        SetWindowText("Section : Not Selected");
        ApplyEnableTable();
        SetDlgItemText(kPositionEdit, "0");
        UpdateAlignmentControls();
        return;
    }
    ApplyEnableTable();
    CString title;
    // The node's name is used only if the document's current section node really holds m_section;
    // otherwise the title would name a different section.
    const CObjManSection* node = m_doc.GetSectionPart().GetCurrentSectionNode();
    title.Format("Section : %s", node && node->GetSection() == m_section
                                     ? node->GetName().GetString()
                                     : "Not Selected");
    SetWindowText(title);
    // The section is the source here: axis, position and range are read from it, replacing what
    // the bar held, for example a position picked but not yet aligned.
    if (parts & kPartPlane)
    {
        static constexpr int kAxisOfCode[3] = {2, 1, 0};
        const int code = m_section->GetNormal();
        // A code outside 0 to 2 gives axis -1. Then no axis radio is checked, and ApplyPlane and
        // both alignment lookups do nothing.
        m_axis = code >= 0 && code <= 2 ? kAxisOfCode[code] : -1;
        CheckRadioButton(kAxisX, kAxisZ, m_axis >= 0 ? kAxisIds[m_axis] : 0);
        m_position = m_section->GetPosition();
        // The range along the normal has to be fetched before the slider is set, as it turns the
        // position into a slider value. The slider handler and the sweep use the same two members
        // later.
        m_doc.GetSectionPart().GetDomainRange(code, m_rangeMin, m_rangeMax);
        if (m_positionSlider.GetSafeHwnd())
            m_positionSlider.SetPos(
                SectionSweep::SliderFromPosition(m_position, m_rangeMin, m_rangeMax));
        // The position has just been read again, so the edit must be rewritten even if the caller
        // asked for the plane alone.
        parts |= kPartPositionEdit;
    }
    if (parts & kPartPositionEdit)
        ShowPositionEdit();
    if ((parts & kPartVariables) && m_combo.GetSafeHwnd())
    {
        const IPlotSceneView* view = m_doc.GetSceneView();
        // The variable to align with goes back to the scene view's palette variable, so a
        // different choice made in the combo is lost on this refresh.
        m_alignVariable = view ? view->GetPaletteVariable() : nullptr;
        m_combo.ResetContent();
        int selected = -1;
        for (const auto& scalar : m_doc.GetData().m_scalars)
        {
            const int row = m_combo.AddString(scalar->m_name);
            // Each row carries a plain pointer to a scalar the document holds. It must not outlive
            // that scalar, so the list has to be rebuilt whenever the scalars are replaced.
            m_combo.SetItemData(row, reinterpret_cast<DWORD_PTR>(scalar.get()));
            if (scalar.get() == m_alignVariable)
                selected = row;
        }
        // Stays -1, meaning no selection, when the palette variable is null or not among the
        // document's scalars.
        m_combo.SetCurSel(selected);
    }
    if (parts & kPartObject)
    {
        CObjManNode* root = m_doc.GetComponentsRoot();
        // The object is looked up again by its path instead of trusting the old pointer, which may
        // belong to a node that no longer exists.
        CObjManNode* found =
            root && !m_objectPath.IsEmpty() ? CObjManNode::FindByPath(root, m_objectPath) : nullptr;
        // With no path, or one that leads nowhere, the document's current object steps in, but
        // only if it is a component or a component group.
        if (!found)
        {
            CObjManNode* current = m_doc.GetCurrentObject();
            if (DYNAMIC_DOWNCAST(CObjManComp, current) ||
                DYNAMIC_DOWNCAST(CObjManGroupComp, current))
                found = current;
        }
        m_alignObject = found;
        // Pointer and path are kept in step. With no object the path is emptied, so the next
        // refresh tries the current object again.
        m_objectPath = found ? found->GetPath() : CString();
        ShowObjectName();
    }
    // The clip box is read back from the section only on a full refresh; partial ones leave it as
    // it is.
    if (parts == kPartAll)
        CheckDlgButton(kClip, m_section->GetClip() ? 1 : 0);
    UpdateAlignmentControls();
    if (m_labelBound)
        m_positionLabel.UpdateUnit();
}

void CSectionInfoBar::ShowObjectName()
{
    CString text;
    if (m_alignObject)
        text.Format(" %s", m_alignObject->GetName().GetString());
    SetDlgItemText(kObjectName, text);
    // The edit shows just the name; the full path goes into its tooltip, which tells apart objects
    // of the same name.
    if (CWnd* edit = GetDlgItem(kObjectName))
        if (CWndPeer* peer = edit->GetPeer())
            peer->SetToolTip(m_objectPath, 0);
}

// Brings radios, visibility, enable states and captions in line with the members. It changes
// neither the section nor the choices, so handlers call it both after a change and to undo a click
// that could not be honoured.
void CSectionInfoBar::UpdateAlignmentControls()
{
    // A choice of -1 matches no index and so clears the whole group.
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(kObjectChoiceIds[i], i == m_objectChoice ? 1 : 0);
    for (int i = 0; i < 2; ++i)
        CheckDlgButton(kVariableChoiceIds[i], i == m_variableChoice ? 1 : 0);
    const bool variables = m_section && m_alignVariable;
    const bool objects = m_section && m_alignObject;
    // During a sweep ApplyEnableTable has already disabled these radios, and they must not be
    // switched on again here.
    if (!m_running)
    {
        for (const int id : kVariableChoiceIds)
            EnableDlgItem(id, variables);
        for (const int id : kObjectChoiceIds)
            EnableDlgItem(id, objects);
    }
    // The two mode radios decide which group of controls is visible; with neither checked both
    // groups are hidden.
    const bool variableMode = IsDlgButtonChecked(kModeVariable) != 0;
    const bool objectMode = IsDlgButtonChecked(kModeObject) != 0;
    for (const int id : {kVariableCombo, kVariableMin, kVariableMax})
        ShowDlgItem(id, variableMode);
    for (const int id : {kObjectName, kChooseObject, kObjectMin, kObjectCentre, kObjectMax})
        ShowDlgItem(id, objectMode);
    EnableDlgItem(kChooseObject, m_section != nullptr && !m_running);
    // Align needs a section at rest and a choice made in the mode that is showing; a choice left
    // over in the hidden mode does not count.
    EnableDlgItem(kAlign, m_section && !m_running &&
                              ((objectMode && m_objectChoice >= 0) ||
                               (variableMode && m_variableChoice >= 0)));
    EnableDlgItem(kGo, m_section != nullptr);
    SetDlgItemText(kGo, m_running ? "STOP" : "GO");
    if (m_goButton.GetSafeHwnd())
        m_goButton.SetBitmap(m_running ? kStopPicture : kGoPicture, RGB(255, 0, 255));
    if (m_section)
    {
        // Side 0 is the plus side and anything else the minus side, matching what OnClip stores.
        CheckRadioButton(kClipPlus, kClipMinus,
                         m_section->GetClipSide() == 0 ? kClipPlus : kClipMinus);
        const int code = m_section->GetNormal();
        // Code 0 gives Z, code 1 gives Y and the rest X, so a section with normal code 0 labels
        // its sides "Z +" and "Z -".
        const char* letter = kAxisLetters[code == 0 ? 2 : code == 1 ? 1 : 0];
        CString text;
        text.Format("%s +", letter);
        SetDlgItemText(kClipPlus, text);
        text.Format("%s -", letter);
        SetDlgItemText(kClipMinus, text);
        // The sides matter only while clipping is on. This overrides the enable table, which would
        // allow them for any section at rest.
        const bool clipping = m_section->GetClip() && !m_running;
        EnableDlgItem(kClipPlus, clipping);
        EnableDlgItem(kClipMinus, clipping);
    }
}

// The plane

void CSectionInfoBar::ShowPositionEdit()
{
    const double shown =
        m_units ? m_units->ToDisplay(kLengthQuantity, m_position, false) : m_position;
    CString text;
    // %g keeps six significant digits, so the text can be coarser than m_position: 0.123456789 is
    // shown as 0.123457.
    text.Format("%g", shown);
    SetDlgItemText(kPositionEdit, text);
}

double CSectionInfoBar::ReadPositionEdit()
{
    // Text that is not a number is replaced by the present position, which is also returned, so
    // callers can assign the result without checking for failure.
    const std::optional<double> typed = ParseDouble(GetDlgItemText(kPositionEdit).GetString());
    if (!typed)
    {
        ShowPositionEdit();
        return m_position;
    }
    return m_units ? m_units->FromDisplay(kLengthQuantity, *typed, false) : *typed;
}

// Sends m_axis and m_position to the document's section part. The handlers here that move the
// plane set those members first and then call this; without a section or a valid axis it does
// nothing.
void CSectionInfoBar::ApplyPlane()
{
    if (!m_section || m_axis < 0)
        return;
    m_doc.GetSectionPart().SetSectionPlane(NormalCodeOfAxis(m_axis), m_position, m_section);
}

void CSectionInfoBar::OnAxis(UINT id)
{
    if (!m_section)
        return;
    m_axis = static_cast<int>(id) - kAxisX;
    // Takes over a number typed but not yet confirmed with Enter, so it is not lost when the axis
    // changes. The same coordinate is then used along the new axis.
    m_position = ReadPositionEdit();
    // The choices stood for a coordinate along the old axis and no longer describe the position.
    m_objectChoice = -1;
    m_variableChoice = -1;
    ApplyPlane();
    UpdateAlignmentControls();
}

// Enter applies the typed position. The base handler is not called, as it would end the dialog.
void CSectionInfoBar::OnOK()
{
    if (!m_section)
        return;
    m_position = ReadPositionEdit();
    ApplyPlane();
}

void CSectionInfoBar::OnHScroll(UINT code, UINT pos, CWnd* control)
{
    // SB_ENDSCROLL lies above SB_BOTTOM and brings no new value. SB_THUMBPOSITION is skipped
    // because the SB_THUMBTRACK messages of the drag have already moved the plane.
    if (!control || code > SB_BOTTOM || code == SB_THUMBPOSITION)
        return;
    if (control->GetDlgCtrlID() == kPositionSlider)
    {
        if (!m_section)
            return;
        // The message carries a position only for thumb tracking; for arrows, pages and the like
        // the slider itself has to be asked.
        const int value = code == SB_THUMBTRACK ? static_cast<int>(pos) : m_positionSlider.GetPos();
        // The section follows the thumb while it is dragged.
        m_position = SectionSweep::PositionFromSlider(value, m_rangeMin, m_rangeMax);
        ApplyPlane();
    }
    else if (control->GetDlgCtrlID() == kSpeed)
    {
        m_speed = std::clamp(code == SB_THUMBTRACK ? static_cast<int>(pos) : m_speedSlider.GetPos(),
                             0, SectionSweep::kMaxSpeed);
        // The timer period depends on the speed, so a running timer is restarted to take up the
        // new one. Otherwise the speed waits for the next GO.
        if (m_running)
        {
            KillTimer(kSweepTimer);
            StartTimer();
        }
    }
}

// Sweep

void CSectionInfoBar::StartTimer()
{
    // A nonzero m_timer means there is a timer to kill; StopSweep and OnDestroy rely on that.
    m_timer = SetTimer(kSweepTimer, static_cast<UINT>(SectionSweep::TimerPeriod(m_speed)));
}

void CSectionInfoBar::OnGo()
{
    // The same button starts and stops, so a click during a sweep ends it.
    if (m_running)
    {
        StopSweep();
        return;
    }
    if (!m_section)
        return;
    // Must be set before the enable states are worked out, because both update methods read it.
    m_running = 1;
    m_busy = 0;
    ApplyEnableTable();
    StartTimer();
    UpdateAlignmentControls();
}

// Also called when no sweep runs and possibly before the window exists, so it has to cope with
// both: the timer is killed only if there is one, and the controls are touched only if there is a
// window.
void CSectionInfoBar::StopSweep()
{
    m_running = 0;
    if (m_timer)
        KillTimer(kSweepTimer);
    m_timer = 0;
    if (!GetSafeHwnd())
        return;
    ApplyEnableTable();
    UpdateAlignmentControls();
}

void CSectionInfoBar::OnTimer(UINT_PTR id)
{
    // A tick that arrives while ApplyPlane is still at work is dropped, so a slow redraw that lets
    // messages through cannot start a second step inside the first.
    if (id != kSweepTimer || !m_section || !m_running || m_busy)
        return;
    double next = 0.0;
    // A domain without extent along the normal has nothing to sweep: the sweep ends.
    if (!SectionSweep::Next(m_position, m_rangeMin, m_rangeMax, m_speed, m_repeat != 0, next))
    {
        StopSweep();
        return;
    }
    // Wraps the plane change alone; it has to go back to 0 afterwards or every later tick would be
    // ignored.
    m_busy = 1;
    m_position = next;
    ApplyPlane();
    m_busy = 0;
}

void CSectionInfoBar::OnRepeat()
{
    m_repeat = IsDlgButtonChecked(kRepeat) ? 1 : 0;
}

void CSectionInfoBar::OnAvi()
{
    // The sweep ends before recording, so the timer does not move the section meanwhile. This
    // happens even if there is no section to record.
    StopSweep();
    if (!m_section)
        return;
    SectionSweep::RecordSweep(m_doc, m_rangeMin, m_rangeMax, m_speed);
    // The sweep positions are recorded first, so they are in place when the command runs; without
    // a sink the recording is all that happens.
    if (m_commandSink)
        m_commandSink(kAviSectionPositionsCommand);
}

// Clipping and alignment

void CSectionInfoBar::OnClip()
{
    // One handler serves the clip box and both side radios: it reads the state of all of them
    // again instead of asking which was clicked.
    if (!m_section)
        return;
    m_section->SetClip(IsDlgButtonChecked(kClip) != 0);
    m_section->SetClipSide(IsDlgButtonChecked(kClipMinus) ? 1 : 0);
    UpdateAlignmentControls();
    // The flags are 0, so OnDocumentUpdate works out no parts for this notice and the bar does not
    // rebuild itself.
    m_doc.NotifyViews(nullptr, 0);
}

void CSectionInfoBar::OnAlignMode()
{
    UpdateAlignmentControls();
}

void CSectionInfoBar::OnVariableSelected()
{
    const int row = m_combo.GetCurSel();
    // Takes the pointer Refresh stored with the row; no selection gives null, which disables the
    // minimum and maximum radios.
    m_alignVariable =
        row >= 0 ? reinterpret_cast<CSVarDescriptor*>(m_combo.GetItemData(row)) : nullptr;
    // The minimum or maximum was picked for the previous variable, so it must be chosen anew
    // before Align is enabled.
    m_variableChoice = -1;
    UpdateAlignmentControls();
}

// Gives the coordinate along the current axis of the place where the variable has its minimum (0)
// or maximum (1). On failure it returns false and leaves position untouched, which OnAlign depends
// on.
bool CSectionInfoBar::VariableAlignment(int choice, double& position) const
{
    if (!m_alignVariable || m_axis < 0 || choice < 0)
        return false;
    const TPoint3D& point =
        choice == 0 ? m_alignVariable->m_stepMinPoint : m_alignVariable->m_stepMaxPoint;
    // A coordinate of -DBL_MAX marks a point that was not found, so there is nothing to align
    // with.
    if (point[m_axis] == -DBL_MAX)
        return false;
    position = point[m_axis];
    return true;
}

// Choice 0 is the low side of the object's box, 1 its middle and 2 its high side, all along the
// current axis. As in VariableAlignment, position changes only on success.
bool CSectionInfoBar::ObjectAlignment(int choice, double& position) const
{
    if (!m_alignObject || m_axis < 0 || choice < 0)
        return false;
    // The box starts inverted over the domain: only an object with an extent moves both
    // corners back.
    const auto& domain = m_doc.GetDomainBox();
    TPoint3D low = domain[1];
    TPoint3D high = domain[0];
    // With a domain from 0 to 10 in each direction, low starts at 10 and high at 0. If either
    // corner is still there afterwards, the object gave no box and the alignment fails.
    if (!m_alignObject->GetBoundingBox(low, high, true) || low == domain[1] || high == domain[0] ||
        low[m_axis] > high[m_axis])
        return false;
    // For a box from 2 to 6 along the axis the choices give 2, 4 and 6.
    position = choice == 0   ? low[m_axis]
               : choice == 1 ? 0.5 * (low[m_axis] + high[m_axis])
                             : high[m_axis];
    return true;
}

void CSectionInfoBar::OnVariableChoice(UINT id)
{
    const int choice = static_cast<int>(id) == kVariableMin ? 0 : 1;
    double position = 0.0;
    // The click has already checked the radio; the update sets the group back to the choice that
    // still holds.
    if (!VariableAlignment(choice, position))
    {
        UpdateAlignmentControls();
        return;
    }
    // At most one of the two choices is set at a time, since only one can explain the position
    // shown.
    m_variableChoice = choice;
    m_objectChoice = -1;
    // The picked coordinate goes into the edit only; the plane stays where it is until Align or
    // Enter applies it.
    m_position = position;
    ShowPositionEdit();
    UpdateAlignmentControls();
}

void CSectionInfoBar::OnObjectChoice(UINT id)
{
    const int choice = static_cast<int>(id) == kObjectMin      ? 0
                       : static_cast<int>(id) == kObjectCentre ? 1
                                                               : 2;
    double position = 0.0;
    // On failure the earlier choice and position stay, and the calls below put the radios and the
    // edit back to them.
    if (ObjectAlignment(choice, position))
    {
        m_objectChoice = choice;
        m_variableChoice = -1;
        m_position = position;
    }
    ShowPositionEdit();
    UpdateAlignmentControls();
}

void CSectionInfoBar::SetAlignObject(CObjManNode* node)
{
    m_alignObject = node;
    // The path is what lets Refresh find the object again, so it has to change together with the
    // pointer.
    m_objectPath = node ? node->GetPath() : CString();
    // The old choice was made for another object's box.
    m_objectChoice = -1;
    ShowObjectName();
    UpdateAlignmentControls();
}

void CSectionInfoBar::OnChooseObject()
{
    if (!m_chooseObject)
        return;
    // A copy is handed over, so a refused choice leaves the present object alone.
    CObjManNode* node = m_alignObject;
    if (m_chooseObject(node))
        SetAlignObject(node);
}

void CSectionInfoBar::OnAlign()
{
    // The coordinate is worked out again from the choice, because the axis, the variable's
    // extremes or the object may have changed since the radio was clicked. If that fails, the
    // present position is applied.
    double position = m_position;
    if (IsDlgButtonChecked(kModeVariable) && m_variableChoice >= 0)
        (void)VariableAlignment(m_variableChoice, position);
    else if (IsDlgButtonChecked(kModeObject) && m_objectChoice >= 0)
        (void)ObjectAlignment(m_objectChoice, position);
    else
    {
        UpdateAlignmentControls();
        return;
    }
    m_position = position;
    ShowPositionEdit();
    // Reads the position back from the text, so the plane stands exactly at the number shown,
    // including the rounding to six digits.
    m_position = ReadPositionEdit();
    ApplyPlane();
}

// Document updates, units, hiding

void CSectionInfoBar::OnDocumentUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t flags)
{
    int parts = 0;
    // These bits make the bar look up its section again: the document's current object if that is
    // a section node, otherwise none.
    if (flags & 0x18001)
    {
        const CObjManSection* node = DYNAMIC_DOWNCAST(CObjManSection, m_doc.GetCurrentObject());
        m_section = node ? node->GetSection() : nullptr;
        // A sweep must not carry on with another section, and stopping it first lets the full
        // refresh below see the controls at rest.
        StopSweep();
        parts = kPartAll;
    }
    // The groups of bits add up, so one notice can refresh several parts at once.
    if (flags & 0x60)
        parts |= kPartVariables;
    if (flags & 6)
        parts |= kPartPlane;
    if (flags & kHintUnits)
        parts |= kPartPositionEdit;
    // Called even with no parts, since that still gives the unit label a chance to bind.
    Refresh(parts);
}

void CSectionInfoBar::OnUnitsChanged()
{
    // OnDocumentUpdate answers this hint by rewriting the position edit; m_position itself stays
    // in the document's unit and only its display changes.
    m_doc.NotifyViews(nullptr, kHintUnits);
    if (m_labelBound)
        m_positionLabel.UpdateUnit();
}

// Escape only hides the bar. The base handler is left out because it would end the dialog.
void CSectionInfoBar::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CSectionInfoBar::StorePlacement()
{
    if (!m_placement)
        return;
    // Window coordinates, the same kind OnInitDialog hands back to SetWindowPos through the
    // placement.
    CRect rect;
    GetWindowRect(&rect);
    m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
}

// Runs once per window, guarded by m_ticsMade. One tic is set for every second slider value,
// starting at 0.
void CSectionInfoBar::MakePositionTics()
{
    if (m_ticsMade || !m_positionSlider.GetSafeHwnd())
        return;
    m_ticsMade = true;
    for (int tick = 0; tick <= SectionSweep::kSliderMax; tick += 2)
        (void)m_positionSlider.SetTic(tick);
}

LRESULT CSectionInfoBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWWINDOW && wParam)
        MakePositionTics();
    // Closing hides the bar and stops here; passing the message on could destroy the window and,
    // through PostNcDestroy, the object.
    if (message == WM_CLOSE)
    {
        ShowWindow(SW_HIDE);
        return 0;
    }
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    // Every way of hiding comes through here, so the sweep stops and the placement is stored no
    // matter whether Escape, the close box or other code hid the bar.
    if (message == WM_SHOWWINDOW && !wParam)
    {
        StopSweep();
        StorePlacement();
    }
    return result;
}

// Does the timer part of StopSweep by itself, leaving the controls alone while the window is being
// torn down.
void CSectionInfoBar::OnDestroy()
{
    if (m_timer)
        KillTimer(kSweepTimer);
    m_timer = 0;
    m_running = 0;
}

void CSectionInfoBar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Must be the last statement, as no member may be used after it. A bar not made through
    // CreateBar stays with its owner.
    if (m_modeless)
        delete this;
}

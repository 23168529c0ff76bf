// Package mode bar: the current object's name, nameplate, position, size, turns and side.
#include "app/frame/CPckgModeBar.h"

#include "app/frame/CFrameCommandStages.h"
#include "app/frame/IFrameApp.h"

#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/library/CObjLib.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint64_t kLabelHints = kHintProjectLoaded | kHintUnits;
constexpr std::uint64_t kRefillHints = kHintCurrentObject | kHintCurrentData | kHintMoving |
                                       kHintTreeChanged | kHintProjectLoaded | kHintUnits;
constexpr std::uint64_t kMateHints = kHintMates | kHintTreeChanged;

/// The tree of the open objects library (CSorvikDoc::GetCurrentTree).
constexpr int kLibraryTree = 3;

constexpr int kRotateFirst = 10296;
constexpr int kRotateLast = 10304;
/// The axis labels and the 180° buttons: what stays usable on an enclosure wall.
constexpr std::initializer_list<int> kSideRotationControls = {10305, 10306, 10307,
                                                              10296, 10299, 10302};
constexpr std::initializer_list<int> kAllRotationControls = {
    10305, 10298, 10296, 10297, 10306, 10301, 10299, 10300, 10307, 10304, 10302, 10303};
/// The 90° and 270° buttons per axis.
constexpr int kQuarterTurnPairs[3][2] = {{10298, 10297}, {10301, 10300}, {10304, 10303}};
constexpr std::initializer_list<int> kMateControls = {11467, 11468, 11469, 11479, 11470,
                                                      11474, 11480, 11471, 11472, 11473};

/// The nearest ancestor that is an enclosure side, and the enclosure above it.
CESideObj* FindSide(CNodeObj& node, CEnclosureObj*& enclosure)
{
    enclosure = nullptr;
    for (CGroupObj* up = node.GetParent(); up; up = up->GetParent())
    {
        if (CESideObj* side = up->AsESideObj())
        {
            for (CGroupObj* above = side->GetParent(); above; above = above->GetParent())
            {
                if ((enclosure = above->AsEnclosureObj()) != nullptr)
                    break;
            }
            return side;
        }
    }
    return nullptr;
}

struct TPositionPair
{
    int edit;
    int label;
};
constexpr TPositionPair kPositionPairs[3] = {
    {CPckgModeBar::kXEdit, CPckgModeBar::kXLabel},
    {CPckgModeBar::kYEdit, CPckgModeBar::kYLabel},
    {CPckgModeBar::kZEdit, CPckgModeBar::kZLabel},
};

/// The first axis of the shown root along which `box` leaves the model's enclosure; -1 when it
/// stays inside, or when the node is not in the model (the components tree has no walls).
int AxisOutsideEnclosure(CSorvikDoc& doc, const CNodeObj& node, const TBox3D& box)
{
    CPackageObj* package = doc.GetPackageRoot();
    CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    CTransform room;
    if (!enclosure || &node == enclosure || !node.IsDescendantOf(package) ||
        !doc.GetTransformInShownRoot(enclosure, room))
        return -1;
    TBox3D walls;
    walls.SetCorners(room.TransformPoint(TPoint3D()), room.TransformPoint(enclosure->GetSize()));
    const TPoint3D extent = walls.GetSize();
    // Typed millimetres converted to metres must not fail on the last bit.
    const double tolerance = 1e-9 * std::max({extent[0], extent[1], extent[2], 1e-3});
    for (int k = 0; k < 3; ++k)
        if (box.min[k] < walls.min[k] - tolerance || box.max[k] > walls.max[k] + tolerance)
            return k;
    return -1;
}
} // namespace

IMPLEMENT_DYNAMIC(CPckgModeBar, CModeBarBase)

BEGIN_MESSAGE_MAP(CPckgModeBar, CModeBarBase)
    ON_CONTROL_RANGE(BN_CLICKED, kRotateFirst, kRotateLast, OnRotate)
    ON_CBN_SELCHANGE(CPckgModeBar::kSideList, OnSideChanged)
END_MESSAGE_MAP()

CPckgModeBar::CPckgModeBar(IFrameApp& app) : CModeBarBase(kTemplateId, app)
{
    m_pages[kBoxPage] = std::make_unique<CSizePage_Box>(app);
    m_pages[kRectPage] = std::make_unique<CSizePage_Rect>(app);
    m_pages[kRectThickPage] = std::make_unique<CSizePage_RectThick>(app);
    m_pages[kBafflePage] = std::make_unique<CSizePage_Baffle>(app);
    m_pages[kIBlockPage] = std::make_unique<CSizePage_IBlock>(app);
}

CPckgModeBar::~CPckgModeBar()
{
    // The pages are child windows: they go before the bar's window.
    for (auto& page : m_pages)
        page.reset();
}

CSizePageBase* CPckgModeBar::GetPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index].get() : nullptr;
}

BOOL CPckgModeBar::OnInitDialog()
{
    (void)m_positionLabel.Bind(this, kPositionLabel, kLengthQuantity, m_pUnitsTable, this);
    // The pages share one place above the position fields, the size of the tallest page.
    for (auto& page : m_pages)
    {
        if (page->Create(this))
        {
            (void)page->MoveOntoControl(this, kPageSlot);
            page->ShowWindow(SW_HIDE);
        }
    }
    (void)m_matesList.SubclassDlgItem(kMatesList, this);
    ShowItems(kMateControls, FALSE);
    CModeBarBase::OnInitDialog();
    UpdateUnitLabels();
    // A part of the pane: being made takes the focus from no one.
    return FALSE;
}

void CPckgModeBar::UpdateUnitLabels()
{
    if (m_positionLabel.GetSafeHwnd())
        m_positionLabel.UpdateUnit();
    for (auto& page : m_pages)
        if (page->GetSafeHwnd())
            page->UpdateUnitLabels();
}

void CPckgModeBar::SelectPage(int index)
{
    if (index == m_nCurrentPage)
        return;
    m_nCurrentPage = GetPage(index) ? index : kNoPage;
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i)
        if (m_pages[i]->GetSafeHwnd())
            m_pages[i]->ShowWindow(i == m_nCurrentPage ? SW_SHOW : SW_HIDE);
}

void CPckgModeBar::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    if (!GetSafeHwnd())
        return;
    // Every update (not only the load's) takes the application's current document: a bar
    // made after the load never heard it, and one kept from before would outlive its
    // document when the application lets it go.
    TakeActiveDocument();
    if (hints & kLabelHints)
        UpdateUnitLabels();
    if (hints & kRefillHints)
    {
        UpdateDialogControls(&m_app.GetCommandRoute(), FALSE);
        FillFromCurrentObject();
    }
    if ((hints & kHintViewMode) && m_pDoc)
    {
        // The views' mate mode is not part of this program: the mate controls stay hidden.
        ShowItems(kMateControls, FALSE);
    }
    if ((hints & kMateHints) && m_pDoc)
    {
        m_matesList.ResetContent();
        SetDlgItemText(kAnchorMateEdit, CString());
    }
}

void CPckgModeBar::ClearFields()
{
    SetDlgItemText(kNameEdit, CString());
    SetDlgItemText(kNameplateEdit, CString());
    EnableItems({kNameEdit, kNameplateEdit}, FALSE);
    SelectPage(kNoPage);
    SendDlgItemMessage(kSideList, CB_SETCURSEL, static_cast<WPARAM>(-1));
    EnableItems({kSideList, kSideLabel}, FALSE);
    for (const TPositionPair& pair : kPositionPairs)
    {
        SetDlgItemText(pair.edit, CString());
        EnableItems({pair.edit, pair.label}, FALSE);
    }
    EnableItems(kAllRotationControls, FALSE);
    EnableItem(IDOK, FALSE);
}

int CPckgModeBar::ChoosePage(const CNodeObj& node) const
{
    if (const CCompObj* component = node.AsCompObj())
    {
        if (!component->GetGeometry())
            return kBoxPage;
        switch (GeomCodeOf(&node))
        {
        case GEOM_RECT:
        case GEOM_BAFFLE:
        case GEOM_DISK:
        {
            const CModelProps* props = component->GetProps();
            return props && HasThicknessProp(*props) ? kRectThickPage : kRectPage;
        }
        case GEOM_POINT:
            return kNoPage;
        case GEOM_IBLOCK:
            return kIBlockPage;
        default:
            return kBoxPage;
        }
    }
    const CGroupObj* group = node.AsGroupObj();
    // A parametric kind with a per-axis size rule keeps its page while locked: its layout,
    // not the lock, says which of the edits may be used.
    const CParametricObj* parametric = node.AsParametricObj();
    if (node.AsPackageObj() || node.AsEnclosureObj() || (group && group->GetObjectGrid()) ||
        (parametric && parametric->HasAxisSizeRule()) || !node.HasFlags(NODE_SIZE_LOCKED))
        return kBoxPage;
    return kNoPage;
}

void CPckgModeBar::FillFromCurrentObject()
{
    CNodeObj* node = m_pDoc ? m_pDoc->GetCurrentObject() : nullptr;
    CTransform placement;
    if (!node || !m_pDoc->GetTransformInShownRoot(node, placement))
    {
        ClearFields();
        return;
    }
    const CNodeObj* root = m_pDoc->GetShownRoot();
    CEnclosureObj* enclosure = nullptr;
    CESideObj* side = FindSide(*node, enclosure);
    const bool positionLocked = node->HasFlags(NODE_POS_LOCKED) || node == root;
    const bool nameLocked = node->HasFlags(NODE_NO_RENAME);
    const bool sizeLocked = node->HasFlags(NODE_SIZE_LOCKED);
    int sideAxis = -1;
    if (side)
    {
        CTransform sidePlacement;
        if (m_pDoc->GetTransformInShownRoot(side, sidePlacement))
            sideAxis = sidePlacement.GetLocalAxis(2);
    }
    const int shape = GeomCodeOf(node);

    SetDlgItemText(kNameEdit, node->GetName());
    EnableItem(kNameEdit, !nameLocked);
    SetDlgItemText(kNameplateEdit, node->GetLabel());
    EnableItem(kNameplateEdit,
               IsNodeOfClass(node, "CCoolMdl") ||
                   (!nameLocked && node->AsCompObj() && (shape == GEOM_RECT || shape == GEOM_BOX)));

    if (positionLocked)
        EnableItems(kAllRotationControls, FALSE);
    else if (side)
    {
        EnableItems(kAllRotationControls, FALSE);
        EnableItems(kSideRotationControls, TRUE);
        if (sideAxis >= 0)
            EnableItems({kQuarterTurnPairs[sideAxis][0], kQuarterTurnPairs[sideAxis][1]}, TRUE);
    }
    else
        EnableItems(kAllRotationControls, !(node->AsCompObj() && shape == GEOM_POINT));

    if (side && enclosure)
    {
        const int index = enclosure->IndexOfBranch(side);
        SendDlgItemMessage(kSideList, CB_SETCURSEL, static_cast<WPARAM>(index));
        EnableItem(kSideList, !positionLocked);
        EnableItem(kSideLabel, TRUE);
    }
    else
    {
        SendDlgItemMessage(kSideList, CB_SETCURSEL, static_cast<WPARAM>(-1));
        EnableItems({kSideList, kSideLabel}, FALSE);
    }

    const TPoint3D origin = placement.GetTranslation();
    for (int k = 0; k < 3; ++k)
    {
        SetDlgItemUnitDouble(this, kPositionPairs[k].edit, origin[k], m_pUnitsTable,
                             kLengthQuantity);
        EnableItem(kPositionPairs[k].edit, !positionLocked && !(side && k == sideAxis));
        EnableItem(kPositionPairs[k].label, TRUE);
    }

    const int page = ChoosePage(*node);
    if (CSizePageBase* shown = GetPage(page); shown && shown->GetSafeHwnd())
    {
        shown->FillFrom(*node, placement);
        shown->EnableEdits(!sizeLocked);
    }
    SelectPage(page);
    EnableItem(IDOK, !(positionLocked && sizeLocked && nameLocked));
}

void CPckgModeBar::ApplyData()
{
    TakeActiveDocument();
    CSorvikDoc* doc = m_pDoc;
    CNodeObj* node = doc ? doc->GetCurrentObject() : nullptr;
    if (!node)
        return;
    bool positionApplied = !(node->HasFlags(NODE_POS_LOCKED) || node == doc->GetShownRoot());
    CSizePageBase* page = GetPage(m_nCurrentPage);
    // The page tells the user itself when its fields do not read or are out of range.
    bool sizeApplied =
        !node->HasFlags(NODE_SIZE_LOCKED) && page && page->UpdateData(TRUE) && page->Validate();
    const bool nameLocked = node->HasFlags(NODE_NO_RENAME);
    const int shape = GeomCodeOf(node);
    const TPoint3D presentSize = node->GetSize();

    TPoint3D origin;
    for (int k = 0; k < 3 && positionApplied; ++k)
        positionApplied = GetDlgItemUnitDouble(this, kPositionPairs[k].edit, origin[k],
                                               m_pUnitsTable, kLengthQuantity, true) != FALSE;
    TPoint3D size = presentSize;
    if (sizeApplied)
    {
        (void)page->GetSize(size);
        if (shape == GEOM_BAFFLE)
        {
            // The page's dy is the baffle's length: it keeps the present inclination.
            const double angle = std::atan2(presentSize[2], presentSize[1]);
            const double length = size[1];
            size[1] = std::cos(angle) * length;
            size[2] = std::sin(angle) * length;
        }
    }
    if ((positionApplied || sizeApplied) &&
        !FitsEnclosure(*node, positionApplied ? &origin : nullptr, sizeApplied ? &size : nullptr))
        positionApplied = sizeApplied = false;

    CObjLib* library = doc->GetCurrentTree() == kLibraryTree ? m_app.GetObjLib() : nullptr;
    doc->BeginUpdateBatch();
    if (library)
        library->BeginUndoStep();
    else
        doc->BeginUndoableEdit();

    if (!nameLocked)
        (void)doc->RenameCurrentObject(GetDlgItemText(kNameEdit));
    const CString nameplate = GetDlgItemText(kNameplateEdit);
    if (node->GetLabel() != nameplate)
    {
        node->SetLabel(nameplate);
        doc->SetNodeTreeModified(node);
    }
    double thickness = 0.0;
    if (sizeApplied && page->GetThickness(thickness))
        (void)doc->SetCurrentObjectThickness(thickness);
    if (positionApplied)
        (void)doc->SetCurrentObjectOrigin(origin);
    if (sizeApplied)
        (void)doc->SetCurrentObjectSize(size);

    // A parametric object takes a size only as far as its parts allow (a heat sink's fins);
    // a size it did not take is said, not silently put back.
    int refusedAxis = -1;
    if (sizeApplied && shape != GEOM_BAFFLE && node->AsParametricObj())
    {
        const TPoint3D taken = node->GetSize();
        for (int k = 0; k < 3 && refusedAxis < 0; ++k)
            if (size[k] != presentSize[k] &&
                std::fabs(taken[k] - size[k]) > 1e-9 * std::max(1.0, std::fabs(size[k])))
                refusedAxis = k;
    }

    if (library)
        library->EndUndoStep(true);
    else
        doc->EndUndoableEdit(1);
    doc->EndUpdateBatch(true);
    if (refusedAxis >= 0)
        ReportSizeNotTaken(refusedAxis);
}

void CPckgModeBar::ReportSizeNotTaken(int axis)
{
    const int edits[3] = {CSizePageBase::kDxEdit, CSizePageBase::kDyEdit, CSizePageBase::kDzEdit};
    const int labels[3] = {CSizePageBase::kDxLabel, CSizePageBase::kDyLabel,
                           CSizePageBase::kDzLabel};
    CSizePageBase* page = GetPage(m_nCurrentPage);
    CString label = page ? page->GetDlgItemText(labels[axis]) : CString();
    label.TrimRight();
    label.TrimRight('=');
    label.TrimRight();
    if (label.IsEmpty())
        label = CString(axis == 0 ? "dx" : axis == 1 ? "dy" : "dz");
    (void)AfxMessageBox(
        FormatString(LoadResStringOr(kSizeNotTakenMessage, "The object cannot take the size typed "
                                                           "for %s:\nits parts keep the size they "
                                                           "need along it.")
                         .GetString(),
                     label.GetString()),
        MB_OK | MB_ICONWARNING);
    if (page && page->GetSafeHwnd())
        if (CWnd* edit = page->GetDlgItem(edits[axis]))
            edit->SetFocus();
}

bool CPckgModeBar::FitsEnclosure(CNodeObj& node, const TPoint3D* origin, const TPoint3D* size)
{
    CTransform present;
    if (!m_pDoc->GetTransformInShownRoot(&node, present))
        return true;
    CTransform placement = present;
    if (origin)
        placement.SetTranslation(*origin);
    TBox3D before;
    TBox3D after;
    if (node.AsCompObj())
    {
        before.SetCorners(present.TransformPoint(TPoint3D()),
                          present.TransformPoint(node.GetSize()));
        after.SetCorners(placement.TransformPoint(TPoint3D()),
                         placement.TransformPoint(size ? *size : node.GetSize()));
    }
    else
    {
        // A group keeps its contents: it moves as its box does. One with a size of its own
        // (a heat sink, a board) grows from its lower corner by what its size grows: the box
        // checked is the new one, so a size and a position typed together that bring an
        // object inside are taken at once.
        node.GetBoundingBox(before, present);
        after = before;
        if (!before.IsEmpty())
        {
            const TPoint3D shift = placement.GetTranslation() - present.GetTranslation();
            after.min = after.min + shift;
            after.max = after.max + shift;
            const TPoint3D oldSize = node.GetSize();
            if (size && !(oldSize == TPoint3D()))
            {
                const auto extent = [&placement](const TPoint3D& sized)
                {
                    TBox3D span;
                    span.SetCorners(placement.TransformPoint(TPoint3D()),
                                    placement.TransformPoint(sized));
                    return span.GetSize();
                };
                after.max = after.max + (extent(*size) - extent(oldSize));
            }
        }
    }
    // What already lay outside (an older project) may still be renamed and kept as it is.
    const int axis = after == before ? -1 : AxisOutsideEnclosure(*m_pDoc, node, after);
    if (axis < 0)
        return true;
    int field = kPositionPairs[axis].edit;
    CWnd* dialog = this;
    if (placement.GetTranslation()[axis] == present.GetTranslation()[axis])
    {
        // The size pushed it out: the page's field of the local axis that lies along it.
        const int sizeEdits[3] = {CSizePageBase::kDxEdit, CSizePageBase::kDyEdit,
                                  CSizePageBase::kDzEdit};
        const int local = placement.GetOrientation().entry[axis].axis;
        if (CSizePageBase* page = GetPage(m_nCurrentPage);
            page && page->GetDlgItem(sizeEdits[local]))
        {
            dialog = page;
            field = sizeEdits[local];
        }
    }
    WarnAndFocusItem(dialog->GetSafeHwnd(), kOutsideEnclosureMessage, field, true);
    return false;
}

void CPckgModeBar::OnRotate(UINT nID)
{
    TakeActiveDocument();
    if (!m_pDoc || !m_pDoc->GetCurrentObject())
        return;
    const int offset = static_cast<int>(nID) - kRotateFirst;
    // Per axis the buttons are 180°, 270°, 90°.
    constexpr int kTurns[3] = {2, 3, 1};
    (void)m_pDoc->RotateCurrentObject(offset / 3, kTurns[offset % 3]);
}

void CPckgModeBar::OnSideChanged()
{
    TakeActiveDocument();
    const auto item = static_cast<int>(SendDlgItemMessage(kSideList, CB_GETCURSEL));
    if (m_pDoc && item >= 0 && item < 6)
        (void)m_pDoc->MoveToEnclosureSide(item / 2, item % 2);
}

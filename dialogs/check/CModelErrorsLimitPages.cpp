// The threshold pages of the Model Check window.
#include "dialogs/check/CModelErrorsLimitPages.h"

#include "dialogs/check/CModelErrorsDlg.h"
#include "dialogs/check/CModelErrorsListPages.h"
#include "dialogs/check/ModelCheckIds.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"
#include "ui/TFlagScope.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"

#include <cstdio>

namespace
{
// The limit must be greater than 0.0, and a refused entry does not lead to a check. The format
// gives two decimals: 12.5 is listed as 12.50, padded to six characters.
const TLimitPageKind kFanVelocity = {mc::IDD_FAN_VELOCITY,
                                     MODEL_ERROR_FAN_VELOCITY,
                                     mc::kVelocityQuantity,
                                     mc::IDC_FV_TITLE,
                                     mc::IDC_FV_LIST,
                                     mc::IDC_FV_LIMIT_LABEL,
                                     mc::IDC_FV_LIMIT,
                                     0.0,
                                     "%6.2f",
                                     false};
// Here the limit must exceed 0.01, and RunCheck is called even after a refused entry. The format
// keeps four significant digits, so 123.456 is listed as 123.5.
const TLimitPageKind kConductivity = {mc::IDD_CONDUCTIVITY,
                                      MODEL_ERROR_CONDUCTIVITY,
                                      mc::kConductivityQuantity,
                                      mc::IDC_TC_TITLE,
                                      mc::IDC_TC_LIST,
                                      mc::IDC_TC_LIMIT_LABEL,
                                      mc::IDC_TC_LIMIT,
                                      0.01,
                                      "%8.4g",
                                      true};
} // namespace

// The two pages share one map: their controls differ by id only, so both ids of each control
// are routed; a page has only its own.
BEGIN_MESSAGE_MAP(CModelErrorsLimitPage, CModelErrorsBasePage)
    ON_EN_CHANGE(mc::IDC_FV_LIMIT, OnThresholdChange)
    ON_EN_CHANGE(mc::IDC_TC_LIMIT, OnThresholdChange)
    ON_NOTIFY(NM_DBLCLK, mc::IDC_FV_LIST, OnListDblClk)
    ON_NOTIFY(NM_DBLCLK, mc::IDC_TC_LIST, OnListDblClk)
END_MESSAGE_MAP()

CModelErrorsLimitPage::CModelErrorsLimitPage(const TLimitPageKind& kind, CSorvikDoc& document,
                                             CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(kind.templateId, document, dialog), m_kind(kind)
{
}

BOOL CModelErrorsLimitPage::OnInitDialog()
{
    (void)m_limitLabel.Bind(this, m_kind.labelId, m_kind.quantity, Units(), this);
    (void)m_titleLabel.Bind(this, m_kind.titleId, m_kind.quantity, Units(), this);
    // The threshold must be loaded before the first data exchange. Otherwise the field would show
    // the member's initial value, and the StoreSettings call in Refill would read that back as the
    // user's entry.
    m_threshold = Setting();
    (void)m_list.SubclassDlgItem(m_kind.listId, this);
    (void)m_list.InsertColumn(0, m_strObjectName, LVCFMT_LEFT, 320);
    (void)m_list.InsertColumn(1, m_strValue, LVCFMT_LEFT, 90);
    (void)m_list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
    CModelErrorsBasePage::OnInitDialog();
    (void)UpdateData(FALSE);
    UpdateUnitLabels();
    Refill();
    return TRUE;
}

void CModelErrorsLimitPage::DoDataExchange(CDataExchange* pDX)
{
    CModelErrorsBasePage::DoDataExchange(pDX);
    // Writing the field is no typing: its change notice is let pass.
    const TFlagScope loading(m_bLoading, !pDX->m_bSaveAndValidate);
    DDX_UnitDouble(pDX, m_kind.editId, m_threshold, Units(), m_kind.quantity, false);
}

void CModelErrorsLimitPage::UpdateUnitLabels()
{
    // A label without a window is skipped, so the call does no harm before the labels are bound.
    for (CUnitLabel* label : {&m_limitLabel, &m_titleLabel})
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

BOOL CModelErrorsLimitPage::ValidateData()
{
    // An entry may pass through values that are too low on its way to a good one, so the range is
    // not tested during typing. StoreSettings makes up for this with its own comparison.
    if (m_bTyping)
        return TRUE;
    // The limit is shown in the unit the field is typed in.
    return ValidateGreater(m_threshold, m_kind.lowest, Units(), m_kind.quantity, this,
                           m_kind.editId, false);
}

BOOL CModelErrorsLimitPage::StoreSettings()
{
    // A page without a window has no fields to read and so never blocks its caller.
    if (!GetSafeHwnd())
        return TRUE;
    if (!UpdateData(TRUE) || !ValidateData())
        return FALSE;
    // The lower bound is tested again because ValidateData lets every number pass during typing.
    // When 0.5 is typed on the conductivity page in unconverted units, the first 0 is not above
    // 0.01 and leaves the setting alone; 0.5 is stored. Comparing with the setting keeps an
    // unchanged value from marking the document as modified, which matters because each Refill
    // comes through here.
    if (m_threshold > m_kind.lowest && m_threshold != Setting())
    {
        Setting() = m_threshold;
        m_document.SetModifiedFlag(TRUE);
    }
    return TRUE;
}

void CModelErrorsLimitPage::OnThresholdChange()
{
    if (m_bLoading)
        return;
    // The flag stays set until RunCheck has returned, because RunCheck and the Refill it leads to
    // call StoreSettings again, and those calls must not complain about a half-typed value either.
    m_bTyping = 1;
    const BOOL stored = StoreSettings();
    // Only a failed data exchange counts as refused here, since the range test is off during
    // typing.
    if ((stored || m_kind.runWhenRefused) && m_pDialog)
        m_pDialog->RunCheck();
    m_bTyping = 0;
}

// Picks path and value out of the two finding classes these pages list; findings of other classes
// are passed over. The values stay unconverted, and Refill turns them into display units.
void CModelErrorsLimitPage::CollectRows(std::vector<std::pair<CString, double>>& rows) const
{
    std::vector<CModelError*> all;
    m_settings.GetErrors(m_kind.bit, all);
    for (const CModelError* error : all)
    {
        if (const auto* fan = dynamic_cast<const CPropsFanVWarning*>(error))
            rows.emplace_back(fan->m_strPath, fan->m_velocity);
        else if (const auto* solid = dynamic_cast<const CPropsTCWarning*>(error))
            rows.emplace_back(solid->m_strPath, solid->m_conductivity);
    }
}

void CModelErrorsLimitPage::Refill()
{
    (void)StoreSettings();
    BeginListReset(m_list);
    (void)m_list.DeleteAllItems();
    // With no findings the list simply stays empty after the deletion above.
    if (m_settings.CountErrors(m_kind.bit) > 0)
    {
        std::vector<std::pair<CString, double>> rows;
        CollectRows(rows);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Without a units table the stored value is shown as it is.
            const double shown =
                Units() ? Units()->ToDisplay(m_kind.quantity, rows[i].second, false)
                        : rows[i].second;
            char value[64];
            std::snprintf(value, sizeof value, m_kind.format, shown);
            // Column 0 takes the complete path, because OnListDblClk reads it back from there to
            // find the object.
            const int row = m_list.InsertItem(static_cast<int>(i), rows[i].first);
            (void)m_list.SetItemText(row, 1, CString(value));
        }
    }
    EndListReset(m_list);
}

void CModelErrorsLimitPage::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A double click on the empty part of the list reports item -1, which ends the handler below.
    const int row = info ? info->iItem : -1;
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    const CString path = m_list.GetItemText(row, 0);
    CNodeObj* root = m_document.GetShownRoot();
    CNodeObj* node = root ? FindNodeByPath(root, path.GetString()) : nullptr;
    // The path may lead to a node inside a parametric object. In that case the CParametricObj
    // above it becomes current; if the node or such an ancestor is not found, the object is
    // selected by its path.
    CNodeObj* parametric = node ? FindAncestorOfClass(node, RUNTIME_CLASS(CParametricObj)) : nullptr;
    if (parametric)
        (void)m_document.SetCurrentObject(parametric, true, true, true);
    else
        m_document.SelectObjectByName(path);
    // The selection must be made before this, so that the properties command meets the object just
    // chosen.
    PostToMainWindow(ID_EDIT_PROPERTIES);
}

CModelErrorsFVPage::CModelErrorsFVPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsLimitPage(kFanVelocity, document, dialog)
{
}

double& CModelErrorsFVPage::Setting() const
{
    // Returns a reference into the document's check settings, so the assignment in StoreSettings
    // changes them directly, even though this method is const.
    return m_settings.fFanVelocityLimit;
}

CModelErrorsTCPage::CModelErrorsTCPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsLimitPage(kConductivity, document, dialog)
{
}

double& CModelErrorsTCPage::Setting() const
{
    // Like the fan limit, this is the live setting and not a copy; the base class reads and writes
    // it without knowing which limit it handles.
    return m_settings.fConductivityLimit;
}

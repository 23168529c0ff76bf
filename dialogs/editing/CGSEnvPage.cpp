// CGSEnvPage: reference conditions, gravity and length scale, and the reset of the initial
// temperatures after the reference temperature changed.
#include "dialogs/editing/CGSEnvPage.h"

#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/GlobalSettingsIds.h"

#include "document/CGlobalSettings.h"
#include "document/CInitialTemperatureSetter.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"
#include "ui/NumericExchange.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/IUiService.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace gs;

// Edits the global temperature, pressure, gravity and length scale through member copies that
// StoreSettings writes back. Pressure is either typed or derived from the altitude, and the radio
// pair decides which of the two fields is open. The length scale can likewise be typed or taken
// from the size of the model. Leaving the page is a separate step: OnKillActive compares the
// temperature with the last accepted one and, on a yes, stores temperature and pressure and resets
// the model's initial temperatures as one undoable edit.
IMPLEMENT_DYNAMIC(CGSEnvPage, CGSPageBase)

BEGIN_MESSAGE_MAP(CGSEnvPage, CGSPageBase)
ON_BN_CLICKED(IDC_BY_PRESSURE, OnPressureMode)
ON_BN_CLICKED(IDC_BY_ALTITUDE, OnPressureMode)
ON_BN_CLICKED(IDC_AUTO_LENGTH_SCALE, OnAutoLengthScale)
ON_EN_CHANGE(IDC_ALTITUDE, OnAltitudeChange)
END_MESSAGE_MAP()

namespace
{
// Toggled together by the expert key; -1 ends the list.
constexpr int kLengthScaleIds[] = {IDC_LENGTH_SCALE_LABEL, IDC_LENGTH_SCALE,
                                   IDC_AUTO_LENGTH_SCALE, -1};
/// A temperature closer than this to the last one asks nothing, K.
constexpr double kTemperatureTolerance = 0.001;
} // namespace

// The base temperature is what OnKillActive compares against. The settings are read right here, so
// they must not be null.
CGSEnvPage::CGSEnvPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet)
    : CGSPageBase(kEnvTemplate, settings, sheet), m_baseTemperature(settings->fTemperature)
{
}

BOOL CGSEnvPage::OnInitDialog()
{
    // Set first because UpdateUnitLabels, called further down, does nothing without it.
    m_bInitialised = true;
    const std::pair<int, int> labels[] = {{IDC_TEMPERATURE_LABEL, kUnitTemperature},
                                          {IDC_PRESSURE_LABEL, kUnitPressure},
                                          {IDC_GRAVITY_LABEL, kUnitAcceleration},
                                          {IDC_ALTITUDE_LABEL, kUnitLength},
                                          {IDC_LENGTH_SCALE_LABEL, kUnitLength}};
    // Labels and table rows are paired by index and the loop runs over m_labels, so a further
    // label needs a further row.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, m_pUnits, m_pGSSheet);
    const CGlobalSettings& s = *m_pSettings;
    m_temperature = s.fTemperature;
    m_pressure = s.fPressure;
    m_byAltitude = s.bSpecifyAltitude ? 1 : 0;
    m_altitude = s.fAltitude;
    m_g[0] = s.fGVector0;
    m_g[1] = s.fGVector1;
    m_g[2] = s.fGVector2;
    m_lengthScale = s.fLengthScale;
    m_bAutoLengthScale = s.bAutoLengthScale ? TRUE : FALSE;
    UpdateUnitLabels();
    CGSPageBase::OnInitDialog();
    // Reads the radio pair, so it has to come after the base class call that loads the controls.
    OnPressureMode();
    UpdateLengthScale();
    ShowDlgItems(GetSafeHwnd(), kLengthScaleIds, false);
    return TRUE;
}

// May be called before the page has its window; labels without a window of their own are skipped
// as well.
void CGSEnvPage::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CGSEnvPage::DoDataExchange(CDataExchange* pDX)
{
    CGSPageBase::DoDataExchange(pDX);
    // Loading the altitude must not recompute the pressure that is loaded next.
    m_bExchanging = true;
    // The exchange can leave by an exception. The destructor lowers the flag on that path too;
    // otherwise OnAltitudeChange would stay silent afterwards.
    struct TReset
    {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{m_bExchanging};
    DDX_UnitDouble(pDX, IDC_TEMPERATURE, m_temperature, m_pUnits, kUnitTemperature, true);
    DDX_UnitDouble(pDX, IDC_GX, m_g[0], m_pUnits, kUnitAcceleration, true);
    DDX_UnitDouble(pDX, IDC_GY, m_g[1], m_pUnits, kUnitAcceleration, true);
    DDX_UnitDouble(pDX, IDC_GZ, m_g[2], m_pUnits, kUnitAcceleration, true);
    DDX_UnitDouble(pDX, IDC_ALTITUDE, m_altitude, m_pUnits, kUnitLength, true);
    // The pressure keeps its 15 digits: 6 would round a stored value on every OK.
    const int precision = SetNumberPrecision(15);
    // The precision outlives this function, so it is put back on both paths before an exception
    // travels on.
    try
    {
        DDX_UnitDouble(pDX, IDC_PRESSURE, m_pressure, m_pUnits, kUnitPressure, true);
    }
    catch (...)
    {
        (void)SetNumberPrecision(precision);
        throw;
    }
    (void)SetNumberPrecision(precision);
    // The radio index doubles as the flag: 0 is by pressure, 1 is by altitude.
    DDX_Radio(pDX, IDC_BY_PRESSURE, m_byAltitude);
    DDX_UnitDouble(pDX, IDC_LENGTH_SCALE, m_lengthScale, m_pUnits, kUnitLength, false);
    DDX_Check(pDX, IDC_AUTO_LENGTH_SCALE, m_bAutoLengthScale);
    if (!pDX->m_bSaveAndValidate)
        return;
    // A temperature of exactly 0 passes, while the pressure has to be above 0.
    if (!ValidateGreaterOrEqual(m_temperature, 0.0, m_pUnits, kUnitTemperature, this,
                                IDC_TEMPERATURE, false) ||
        !ValidateGreater(m_pressure, 0.0, m_pUnits, kUnitPressure, this, IDC_PRESSURE, false))
        FailAtFocus(pDX);
}

// Returns FALSE with the settings unchanged when a field fails, since the exchange runs before the
// first assignment.
BOOL CGSEnvPage::StoreSettings()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CGlobalSettings& s = *m_pSettings;
    s.fTemperature = m_temperature;
    s.fPressure = m_pressure;
    s.fGVector0 = m_g[0];
    s.fGVector1 = m_g[1];
    s.fGVector2 = m_g[2];
    s.bSpecifyAltitude = GetRadioIndex(GetSafeHwnd(), IDC_BY_PRESSURE) == 1 ? 1 : 0;
    s.fAltitude = m_altitude;
    s.fLengthScale = m_lengthScale;
    s.bAutoLengthScale = m_bAutoLengthScale ? 1 : 0;
    return TRUE;
}

// Keeps exactly one of the two fields editable, so a derived pressure cannot be typed over.
void CGSEnvPage::OnPressureMode()
{
    const bool byAltitude = GetRadioIndex(GetSafeHwnd(), IDC_BY_PRESSURE) == 1;
    EnableDlgItem(GetSafeHwnd(), IDC_ALTITUDE, byAltitude);
    EnableDlgItem(GetSafeHwnd(), IDC_PRESSURE, !byAltitude);
}

void CGSEnvPage::OnAutoLengthScale()
{
    m_bAutoLengthScale = IsDlgButtonChecked(IDC_AUTO_LENGTH_SCALE) == BST_CHECKED;
    UpdateLengthScale();
}

// Writes the automatic value into the field only; m_lengthScale takes it at the next saving
// exchange. Without a document or package root the field keeps its number, though it is still
// locked.
void CGSEnvPage::UpdateLengthScale()
{
    CSorvikDoc* doc = m_pGSSheet->GetDocument();
    const bool automatic = IsDlgButtonChecked(IDC_AUTO_LENGTH_SCALE) == BST_CHECKED;
    if (automatic && doc && doc->GetPackageRoot())
    {
        CPackageObj* root = doc->GetPackageRoot();
        double extent = 0.0;
        if (CInteriorObj* interior = root->GetInterior())
        {
            TBox3D box;
            interior->GetBoundingBox(box, CTransform());
            // A box whose minimum exceeds its maximum holds nothing and is passed over. Otherwise
            // the longest side counts: 0.4 by 0.3 by 0.1 gives 0.4.
            if (box.min.x <= box.max.x)
                extent = std::max({std::fabs(box.max.x - box.min.x),
                                   std::fabs(box.max.y - box.min.y),
                                   std::fabs(box.max.z - box.min.z)});
        }
        // With no interior, or one without any extent, the longest side of the root package is
        // used instead.
        if (extent < DBL_EPSILON)
        {
            const TPoint3D size = root->GetSize();
            extent = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
        }
        SetDlgItemUnitDouble(this, IDC_LENGTH_SCALE, extent, m_pUnits, kUnitLength);
    }
    EnableDlgItem(GetSafeHwnd(), IDC_LENGTH_SCALE, !automatic);
}

void CGSEnvPage::OnAltitudeChange()
{
    double altitude = 0.0;
    // Leaves the pressure alone during an exchange, in pressure mode, and while the altitude text
    // cannot be read.
    if (m_bExchanging || GetRadioIndex(GetSafeHwnd(), IDC_BY_PRESSURE) != 1 ||
        !GetDlgItemUnitDouble(this, IDC_ALTITUDE, altitude, m_pUnits, kUnitLength, true))
        return;
    // The page's copies follow the altitude; the settings change only on OK, so Cancel
    // leaves the document as it was.
    CGlobalSettings atmosphere(*m_pSettings);
    // Only the altitude is replaced in the temporary; whatever else the calculation reads comes
    // from the stored settings, not from the other fields.
    atmosphere.fAltitude = altitude;
    m_altitude = altitude;
    m_pressure = atmosphere.PressureFromAltitude();
    SetDlgItemUnitDouble(this, IDC_PRESSURE, m_pressure, m_pUnits, kUnitPressure);
}

// Returning FALSE keeps the page active, which happens for a field that fails and for Cancel in
// the question.
BOOL CGSEnvPage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // With a base of 300, an entry of 300.0005 leaves without a question, while 301 asks.
    if (std::fabs(m_temperature - m_baseTemperature) <= kTemperatureTolerance)
        return TRUE;
    const int answer =
        AfxMessageBox(IDS_RESET_INITIAL_TEMPERATURE, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
    {
        FocusDlgItem(GetSafeHwnd(), IDC_TEMPERATURE);
        return FALSE;
    }
    // On No the base temperature stays as it was, so the question comes back the next time the
    // page is left with this difference.
    if (answer != IDYES)
        return TRUE;
    CSorvikDoc* doc = m_pGSSheet->GetDocument();
    m_pSettings->fPressure = m_pressure;
    m_pSettings->fTemperature = m_temperature;
    if (doc)
    {
        // The whole traversal sits between the begin and end calls, so one undo step covers every
        // object the setter changes.
        doc->BeginUndoableEdit();
        CInitialTemperatureSetter setter(m_temperature);
        NodeTraversalSetup setup;
        setup.processor = &setter;
        // Has the traversal hand group nodes to the setter too.
        setup.visitGroups = true;
        (void)TraverseNodeTree(setup, doc->GetPackageRoot());
        doc->SetModifiedFlag(TRUE);
        doc->EndUndoableEdit(1);
        doc->NotifyUpdate(nullptr, kHintAppearance, nullptr);
    }
    // The accepted temperature becomes the new base, so leaving again without a further change
    // asks nothing.
    m_baseTemperature = m_temperature;
    return TRUE;
}

BOOL CGSEnvPage::PreTranslateMessage(MSG* pMsg)
{
    if (!IsExpertKey(pMsg))
        return CGSPageBase::PreTranslateMessage(pMsg);
    // The length scale edit answers for all three controls, and the layout is redone after each
    // toggle.
    const bool show = !IsDlgItemVisible(GetSafeHwnd(), IDC_LENGTH_SCALE);
    ShowDlgItems(GetSafeHwnd(), kLengthScaleIds, show);
    Relayout();
    return TRUE;
}

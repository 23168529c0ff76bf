// The temperature, power and heat-flux panels in a host dialog on a real document: the buddy
// field shows the other quantity through the host's area both ways, a steady run allows no
// table, heat transfer off disables the binder and the labels while the value is still
// exchanged, and the temperature panel refuses 0 K (also as the smallest table value).
#include "dialogs/properties/CPropPanelColdPlate.h"
#include "dialogs/properties/CPropPanelHeatPower.h"
#include "dialogs/properties/CPropPanelTemperature.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/CPieceLinearFunc.h"

#include "platform/window/CDialogTemplate.h"

#include <gtest/gtest.h>

#include <memory>

using namespace thermal;

namespace
{
// Must equal the "id" in the template JSON that SetUp registers, because the host dialog is
// constructed from this number.
constexpr UINT kHostTemplate = 64321;
// The id of the static in that template over which the panel is created; the two have to change
// together.
constexpr int IDC_HOLDER = 1001;

/// A property dialog that shows one panel over its placeholder.
class CPanelHostDlg : public CPropDlgBase
{
public:
    // The panel is kept by reference, so it must outlive the host; the tests rely on this to read
    // the panel's binder after the dialog has ended.
    CPanelHostDlg(CDlgPanelBase& panel, UINT panelTemplate)
        : CPropDlgBase(kHostTemplate, nullptr), m_panel(panel), m_panelTemplate(panelTemplate)
    {
    }
    BOOL ValidateData() override { return m_panel.ValidateData(); }

protected:
    BOOL OnInitDialog() override
    {
        // The panel is created before the base initialisation, because the first data exchange
        // passes through DoDataExchange to the panel and needs its controls to exist.
        EXPECT_TRUE(m_panel.CreateOverControl(m_panelTemplate, IDC_HOLDER, this));
        return CPropDlgBase::OnInitDialog();
    }
    // The host has no values of its own, so both directions of the exchange go straight to the
    // panel.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Panel(pDX, m_panel); }
    void OnOK() override
    {
        // The exchange comes first so that validation sees what the controls hold. If either step
        // fails, EndDialog is not called and the dialog does not end with IDOK.
        if (UpdateData(TRUE) && ValidateData())
            EndDialog(IDOK);
    }

private:
    CDlgPanelBase& m_panel;
    UINT m_panelTemplate;
};

// Adds the host template and a modal runner to the shared fixture. Each test builds its panel on
// the stack, runs it, then inspects the value left in it.
class ThermalPanelsTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        // Button ids 1 and 2 are IDOK and IDCANCEL, so a scripted click on IDOK reaches OnOK. The
        // static is hidden since it only serves as the panel's placeholder.
        CDialogTemplate::Register(CDialogTemplate::Parse(R"({
            "id": 64321, "caption": "Host",
            "controls": [{"id": 1001, "kind": "static", "text": "", "hidden": true}],
            "buttons": {"side": "bottom", "controls": [
                {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
                {"id": 2, "kind": "button", "text": "Cancel"}]}})",
                                                         "host"));
    }
    /// Runs the host modal with the panel; `script` acts on the panel.
    INT_PTR Run(CDlgPanelBase& panel, UINT panelTemplate,
                const std::function<void(CDialog&, CDlgPanelBase&)>& script)
    {
        CPanelHostDlg host(panel, panelTemplate);
        // The handler has to be set before DoModal, which returns only when the dialog has ended.
        // Capturing by reference works because the dialog runs inside this call.
        m_host.OnModal([&](CDialog& dialog) { script(dialog, panel); });
        return host.DoModal();
    }
    // Reads the text as displayed. std::stod throws when the field is empty or does not start with
    // a number, so a blank buddy field cannot pass for 0.
    static double Number(CWnd& panel, int id)
    {
        return std::stod(panel.GetDlgItemText(id).GetString());
    }
};
} // namespace

TEST_F(ThermalPanelsTest, TheBuddyShowsTheOtherQuantityThroughTheArea)
{
    // Area 2 m²: power = heat flux × 2 in both panels.
    CPropPanelHeatPower power(&doc, 1.0 / 2.0);
    // The power panel takes the factor from power to flux, here 0.5, so typing 10 shows 10 × 0.5 =
    // 5.
    EXPECT_EQ(Run(power, CPropPanelHeatPower::kTemplate,
                  [](CDialog& dialog, CDlgPanelBase& panel)
                  {
                      ASSERT_TRUE(CHeadlessHost::Type(panel, IDC_POWER, "10"));
                      // Checked before OK is clicked, so the buddy has to follow the typing itself
                      // and not the final exchange.
                      EXPECT_DOUBLE_EQ(Number(panel, IDC_HEAT_FLUX), 5.0);
                      ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                  }),
              IDOK);
    // The binder keeps the panel's own quantity, the typed 10, not the 5 shown in the buddy field.
    EXPECT_EQ(power.m_binder.m_value.GetIndependentValue(), 10.0);

    // The flux panel takes the opposite factor, from flux to power, so typing 5 shows 5 × 2 = 10.
    CPropPanelHeatFlux flux(&doc, 2.0);
    EXPECT_EQ(Run(flux, CPropPanelHeatFlux::kTemplate,
                  [](CDialog& dialog, CDlgPanelBase& panel)
                  {
                      ASSERT_TRUE(CHeadlessHost::Type(panel, IDC_HEAT_FLUX, "5"));
                      EXPECT_DOUBLE_EQ(Number(panel, IDC_POWER), 10.0);
                      ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                  }),
              IDOK);
    EXPECT_EQ(flux.m_binder.m_value.GetIndependentValue(), 5.0);
}

TEST_F(ThermalPanelsTest, RunAndHeatTransferDecideWhatThePanelsOffer)
{
    struct TCase
    {
        bool heatTransfer;
        bool transient;
    };
    // The last case pairs a transient run with heat transfer off, which shows that a transient run
    // alone does not enable the table.
    for (const TCase c : {TCase{true, false}, TCase{true, true}, TCase{false, true}})
    {
        SCOPED_TRACE(std::string(c.heatTransfer ? "heat transfer" : "no heat transfer") +
                     (c.transient ? ", transient" : ", steady"));
        SetSwitches(c.heatTransfer, false, false, c.transient);
        CPropPanelTemperature temperature(&doc);
        // 300 lies above 0 K, so the temperature check does not stop the OK click in any of the
        // cases.
        temperature.m_binder.m_value.SetValue(300.0);
        EXPECT_EQ(Run(temperature, CPropPanelTemperature::kTemplate,
                      [&](CDialog& dialog, CDlgPanelBase& panel)
                      {
                          // The transient control needs both switches, so it is enabled in the
                          // second case only; the value field and the label below follow heat
                          // transfer alone.
                          EXPECT_EQ(Enabled(panel, CPropPanelTemperature::IDC_TRANSIENT),
                                    c.heatTransfer && c.transient);
                          EXPECT_EQ(Enabled(panel, CPropPanelTemperature::IDC_TEMPERATURE),
                                    c.heatTransfer);
                          EXPECT_EQ(Enabled(panel, CPropPanelTemperature::IDC_LABEL),
                                    c.heatTransfer);
                          ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                      }),
                  IDOK);
        // Disabled or not, the value went through the exchange.
        EXPECT_EQ(temperature.m_binder.m_value.GetIndependentValue(), 300.0);

        CPropPanelColdPlate plate(&doc);
        plate.m_inletTemperature = 300.0;
        plate.m_resistance = plate.m_flowRate = 1.0;
        EXPECT_EQ(Run(plate, CPropPanelColdPlate::kTemplate,
                      [&](CDialog& dialog, CDlgPanelBase& panel)
                      {
                          // The run mode plays no part here: the three fields are enabled in the
                          // first two cases and disabled in the third.
                          for (const int id : {CPropPanelColdPlate::IDC_INLET,
                                               CPropPanelColdPlate::IDC_RESISTANCE,
                                               CPropPanelColdPlate::IDC_FLOW_RATE})
                              EXPECT_EQ(Enabled(panel, id), c.heatTransfer) << id;
                          ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                      }),
                  IDOK);

        CPropPanelHeatPower power(&doc, 1.0);
        EXPECT_EQ(Run(power, CPropPanelHeatPower::kTemplate,
                      [&](CDialog& dialog, CDlgPanelBase& panel)
                      {
                          EXPECT_EQ(Enabled(panel, IDC_POWER_TABLE),
                                    c.heatTransfer && c.transient);
                          EXPECT_EQ(Enabled(panel, IDC_HEAT_FLUX_LABEL), c.heatTransfer);
                          ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                      }),
                  IDOK);
    }
}

TEST_F(ThermalPanelsTest, TheTemperatureMustLieAboveAbsoluteZero)
{
    // The values below are in kelvin while the message uses the selected unit, so with Celsius the
    // 0 K limit must read -273.15. TearDown restores the earlier selection.
    SelectTemperatureUnit(1);
    // A table is allowed only with heat transfer on and a transient run, so both are set for the
    // table cases.
    SetSwitches(true, false, false, true);
    struct TCase
    {
        const char* name;
        double constant;
        std::vector<double> table; // values over time; empty for a constant
        bool accepted;
    };
    // The bound is strict: 0 is refused and 0.01 passes. The table cases keep a valid constant of
    // 300, so only the smallest table value, 0 or 1, can decide the result.
    const TCase cases[] = {
        {"0 K", 0.0, {}, false},
        {"just above 0 K", 0.01, {}, true},
        {"a table reaching 0 K", 300.0, {300.0, 0.0}, false},
        {"a table above 0 K", 300.0, {300.0, 1.0}, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Message boxes accumulate in the host, and the comparison below covers the whole list, so
        // an earlier refusal must not remain in it.
        m_host.ClearMessageBoxes();
        CPropPanelTemperature temperature(&doc);
        temperature.m_binder.m_value.SetValue(c.constant);
        if (!c.table.empty())
        {
            Array<CPieceLinearFunc::TPoint> points;
            // Points are spaced 10 apart from zero: {300, 0} becomes (0, 300) and (10, 0).
            for (std::size_t i = 0; i < c.table.size(); ++i)
                points.Add({10.0 * static_cast<double>(i), c.table[i]});
            ObjRefHolder<CPieceLinearFunc> func;
            func.Assign(new CPieceLinearFunc(std::move(points)));
            temperature.m_binder.m_value.SetDependenceFunc(func.Get());
        }
        bool focused = false;
        const INT_PTR result = Run(temperature, CPropPanelTemperature::kTemplate,
                                   [&](CDialog& dialog, CDlgPanelBase& panel)
                                   {
                                       ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
                                       // Focus is read inside the script, while the dialog's
                                       // windows still exist; after Run returns there is no
                                       // control left to compare with.
                                       focused = CWnd::GetFocus() ==
                                                 panel.GetDlgItem(
                                                     CPropPanelTemperature::IDC_TEMPERATURE);
                                   });
        EXPECT_EQ(result == IDOK, c.accepted);
        if (!c.accepted)
        {
            EXPECT_TRUE(focused);
            // Comparing the full list also proves that the refusal was reported exactly once.
            EXPECT_EQ(Messages(),
                      std::vector<std::string>{"Please enter a number greater than -273.15."});
        }
    }
}

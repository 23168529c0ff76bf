// The two-sided range checks of a field: each limit just inside and just outside, included or
// excluded, in display units other than SI; a failure names the limit in the display unit,
// reports only the first limit that fails and puts the focus on the field.
#include "dialogs/properties/RangeValidation.h"

#include "tests/dialogs/properties/DialogTestSupport.h"

#include "foundation/TQuantityDef.h"

#include "platform/window/CDialog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A dialog with an edit: the heat source's power field.
constexpr UINT kDialogTemplate = 240;
// The control handed to the range checks, which must receive the focus on a refusal.
constexpr int IDC_FIELD = 10448;
// Holds the focus before each check, so that a move to the field, or its absence, can be seen.
constexpr int IDC_OTHER = 11302;

constexpr int kQuantityAngle = 1;
constexpr int kQuantityLength = 9;

// Keeps one dialog open for the whole table of cases and puts back the units that the cases
// switch, so that a later test does not start in millimetres or atmospheres.
class RangeValidationTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        // Must come first, since it installs the window host and sets m_units, both used below.
        CDialogTest::SetUp();
        // Temperature is missing here because the base class saves and restores it.
        for (const int quantity : {kQuantityAngle, kQuantityLength, kQuantityPressure})
            m_saved.emplace_back(quantity, m_units->GetQuantity(quantity)->GetSelectedIndex());
        ASSERT_TRUE(m_dialog.Create(kDialogTemplate, nullptr));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window goes while the host is still installed, and the units
        // are restored before the base class ends the session.
        m_dialog.DestroyWindow();
        for (const auto& [quantity, unit] : m_saved)
            m_units->GetQuantity(quantity)->SetSelectedIndex(unit);
        CDialogTest::TearDown();
    }
    // Looks the unit up by its name, so the cases do not depend on the order of the units in the
    // table. A failure ends this function only; the calling test carries on.
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* def = m_units->GetQuantity(quantity);
        for (int i = 0; i < def->GetUnitCount(); ++i)
            if (def->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(def->SetSelectedIndex(i));
                return;
            }
        FAIL() << "no unit " << name;
    }

    CDialog m_dialog;
    std::vector<std::pair<int, int>> m_saved;
};
} // namespace

TEST_F(RangeValidationTest, LimitsInDisplayUnitsIncludedOrExcluded)
{
    constexpr const char* kGE = "Please enter a number greater than or equal to %g.";
    constexpr const char* kLE = "Please enter a number less than or equal to %g.";
    constexpr const char* kGT = "Please enter a number greater than %g.";
    constexpr const char* kLT = "Please enter a number less than %g.";
    // One third of pi, in radians. The cases pass values and limits in SI units, and only the
    // message is expected in the display unit.
    constexpr double kSixtyDegrees = 1.0471975511965976;
    struct TCase
    {
        const char* name;
        // True refuses the limits themselves, false accepts them.
        bool open;
        // -1 stands for a plain number without a unit, whose limit is shown unconverted.
        int quantity;
        const char* unit;
        double value;
        double min;
        double max;
        // A difference is converted by scale alone: a limit of 1 K is shown as 1 in degrees
        // Celsius, whereas as a temperature it would be -272.15.
        bool difference;
        const char* format; // null: accepted
        // The limit as the message must print it: 0.002 m becomes 2 in mm, and -101325 Pa becomes
        // -1 in atm.
        double shownLimit;
    };
    // The last row matters for how the checks are written: a NaN compares false with everything,
    // so a test for "value < min" would let it through. It has to be refused, and at the lower
    // limit.
    const TCase cases[] = {
        {"angle at the upper limit", false, kQuantityAngle, "deg", kSixtyDegrees, 0.0,
         kSixtyDegrees, false, nullptr, 0},
        {"angle just above, shown in degrees", false, kQuantityAngle, "deg",
         kSixtyDegrees + 1e-4, 0.0, kSixtyDegrees, false, kLE, 60},
        {"angle just below 0", false, kQuantityAngle, "deg", -1e-4, 0.0, kSixtyDegrees, false,
         kGE, 0},
        {"length at the lower limit", false, kQuantityLength, "mm", 0.002, 0.002, 0.01, false,
         nullptr, 0},
        {"length below, shown in mm", false, kQuantityLength, "mm", 0.0019, 0.002, 0.01, false,
         kGE, 2},
        {"open range refuses its lower limit", true, kQuantityPressure, "atm", -101325.0,
         -101325.0, 0.0, false, kGT, -1},
        {"open range takes a value just inside", true, kQuantityPressure, "atm", -101324.0,
         -101325.0, 0.0, false, nullptr, 0},
        {"open range refuses its upper limit", true, kQuantityPressure, "Pa", 0.0, -101325.0,
         0.0, false, kLT, 0},
        {"percent without unit", true, -1, nullptr, 100.0, 0.0, 100.0, false, kLT, 100},
        {"percent 0.5 passes", true, -1, nullptr, 0.5, 0.0, 100.0, false, nullptr, 0},
        {"percent 0 fails", true, -1, nullptr, 0.0, 0.0, 100.0, false, kGT, 0},
        {"temperature limit in degrees C", false, kQuantityTemperature, "C", 272.0, 273.15,
         373.15, false, kGE, 0},
        {"temperature difference without the offset", false, kQuantityTemperature, "C", 0.5,
         1.0, 10.0, true, kGE, 1},
        {"a value that is not a number fails the first limit", false, -1, nullptr,
         std::nan(""), 0.0, 1.0, false, kGE, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.unit)
            SelectUnit(c.quantity, c.unit);
        // Messages returns everything shown so far, so without this a refusal would still be seen
        // by the next row.
        m_host.ClearMessageBoxes();
        ASSERT_TRUE(CHeadlessHost::Focus(m_dialog, IDC_OTHER));
        const BOOL accepted =
            c.open ? ValidateOpenRange(c.value, c.min, c.max, m_units, c.quantity, &m_dialog,
                                       IDC_FIELD, c.difference)
                   : ValidateRangeWithUnits(c.value, c.min, c.max, m_units, c.quantity,
                                            &m_dialog, IDC_FIELD, c.difference);
        // A row without a format expects acceptance, one with a format a refusal.
        EXPECT_EQ(accepted != FALSE, c.format == nullptr);
        if (!c.format)
        {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(IDC_OTHER)) << "focus left alone";
            continue;
        }
        // One message: the second limit is not checked once the first failed.
        EXPECT_EQ(Messages(), std::vector<std::string>{LimitMessage(c.format, c.shownLimit)});
        // The focus has moved away from the other control to the refused field.
        EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(IDC_FIELD));
    }
}

// Numeric fields on the headless host: a table of field texts read with and without
// expressions and units, loads in the selected unit before and after a unit change, the
// precision rule, a German process locale, values that are not finite, and the range checks
// with the limit shown in the user's unit and the focus put back on the field.
#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
// Types texts into the edits of a small dialog, runs one exchange and compares the number, the
// message box, the focus and the selection with tables of expected results. CFieldDlg runs the
// function that a test puts in m_exchange, so UpdateData(TRUE) takes the save path and
// UpdateData(FALSE) the load path. Variables hold SI values, and the unit selected in m_table
// decides what the edit shows. That selection lasts until the next Select, so the order of steps
// within a test matters.
constexpr UINT kTemplate = 64301;
constexpr int kEdit = 1001;
constexpr int kOtherEdit = 1002;
// Quantity indexes for GetQuantity of the units table. They must match the built-in table that
// SetDefaults loads, or a test converts with the units of another quantity.
constexpr int kAngle = 1;
constexpr int kLength = 9;
constexpr int kPermeability = 13;
constexpr int kPower = 14;
constexpr int kTemperature = 19;
// Unit indexes in the built-in table.
constexpr int kMillimetre = 0;
constexpr int kMetre = 2;
constexpr int kKilometre = 3;
constexpr int kKelvin = 0;
constexpr int kCelsius = 1;
constexpr int kFahrenheit = 2;
constexpr int kWatt = 0;
constexpr int kKilowatt = 3;

// The expected texts of IDS_ENTER_NUMBER and IDS_ENTER_EXPRESSION. The expressions flag of a field
// decides which one a text that does not parse brings up.
const char* const kNumberMessage = "Please enter a number";
const char* const kExpressionMessage = "Please enter a valid expression";

/// A dialog whose exchange is the test's.
class CFieldDlg : public CDialog
{
public:
    CFieldDlg() : CDialog(kTemplate) {}
    // The functions put here capture locals by reference, so one is valid only while the scope
    // that set it runs. Set a new one before each UpdateData.
    std::function<void(CDataExchange*)> m_exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Calling an empty std::function throws, so an exchange that runs before a test has set
        // one does nothing.
        if (m_exchange)
            m_exchange(pDX);
    }
};

class NumericExchangeTest : public ::testing::Test
{
protected:
    // The template and the host must be in place before Create, which finds the template by its id
    // alone.
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 64301, "caption": "Fields", "controls": [
                  {"id": 1001, "kind": "edit"}, {"id": 1002, "kind": "edit"}]})",
            "fields"));
        m_host.Install();
        m_table.SetDefaults();
        ASSERT_TRUE(m_dlg.Create(kTemplate));
    }
    // The precision is a setting outside the fixture, so a test that stops between changing it and
    // putting it back would otherwise pass its digits on to the next test.
    // PrecisionDecidesTheDigitsWritten relies on starting from 6.
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        SetNumberPrecision(6);
    }

    // A failed ASSERT returns from this helper only; the test is marked as failed but goes on with
    // the unit selected before.
    void Select(int quantity, int unit)
    {
        ASSERT_TRUE(m_table.GetQuantity(quantity)->SetSelectedIndex(unit));
    }

    /// Saves the edit's text through DDX_UnitDouble; the value starts at `start`.
    BOOL Save(const char* text, double& value, int quantity, bool expressions)
    {
        m_dlg.SetDlgItemText(kEdit, text);
        m_dlg.m_exchange = [&](CDataExchange* pDX)
        { DDX_UnitDouble(pDX, kEdit, value, &m_table, quantity, expressions); };
        // TRUE moves the text from the control to the variable. The result is FALSE when the
        // exchange routine refuses the text.
        return m_dlg.UpdateData(TRUE);
    }

    /// The edit's text after loading `value` through DDX_UnitDouble.
    CString Load(double value, int quantity)
    {
        m_dlg.m_exchange = [&](CDataExchange* pDX)
        { DDX_UnitDouble(pDX, kEdit, value, &m_table, quantity, false); };
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(m_dlg.UpdateData(FALSE));
        return m_dlg.GetDlgItemText(kEdit);
    }

    /// The text of the only message box shown since the last call ("" for none).
    std::string TakeMessage()
    {
        // The auto variable is a copy, so the boxes survive the clearing on the next line.
        // Clearing on each call is what ties a message to the step just before it.
        const auto boxes = m_host.GetMessageBoxes();
        m_host.ClearMessageBoxes();
        if (boxes.empty())
            return "";
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
        return boxes[0].text.GetString();
    }

    /// Whether the edit has the focus with its whole text selected.
    bool EditFocusedAndSelected(int nID)
    {
        CWnd* edit = m_dlg.GetDlgItem(nID);
        if (CWnd::GetFocus() != edit)
            return false;
        // Starting from -1 keeps a GetSel that sets nothing from looking like a selection. In an
        // empty edit the length is 0, so a caret at 0 counts as selected.
        int start = -1, end = -1;
        edit->GetPeer()->GetSel(start, end);
        return start == 0 && end == m_dlg.GetDlgItemText(nID).GetLength();
    }

    // Members are destroyed in reverse order, so the dialog goes before the units table and the
    // host that it works with.
    CHeadlessHost m_host;
    CUnitsTable m_table;
    CFieldDlg m_dlg;
};

TEST_F(NumericExchangeTest, TableOfFieldTexts)
{
    const double pi2 = 2 * 3.141592653589793;
    // Each row gives the typed text, the selected unit and the SI value expected. With millimetres
    // 1.5 becomes 0.0015, 25 in Celsius becomes 25 + 273.15 = 298.15, and 32 in Fahrenheit becomes
    // 273.15. The hexadecimal float 0x1p3 is 1 times 2 to the power 3, so 8. In the last row 1e306
    // kilometres would be 1e309 metres, past the largest double of about 1.8e308.
    const struct
    {
        const char* text;
        bool expressions;
        int quantity;
        int unit;
        bool reads;
        double internal;     // when it reads
        const char* message; // when it does not
    } cases[] = {
        {"1.5", false, kLength, kMetre, true, 1.5, nullptr},
        {"1.5", false, kLength, kMillimetre, true, 0.0015, nullptr},
        {" \t2.5e3 \t", false, kLength, kMetre, true, 2500, nullptr},
        {"-0.25", false, kLength, kMetre, true, -0.25, nullptr},
        {"0x1p3", false, kLength, kMetre, true, 8, nullptr},
        {"25", false, kTemperature, kCelsius, true, 298.15, nullptr},
        {"32", false, kTemperature, kFahrenheit, true, 273.15, nullptr},
        {"2 m", false, kLength, kMetre, false, 0, kNumberMessage},
        {"1,5", false, kLength, kMetre, false, 0, kNumberMessage},
        {"abc", false, kLength, kMetre, false, 0, kNumberMessage},
        {"", false, kLength, kMetre, false, 0, kNumberMessage},
        {"   ", false, kLength, kMetre, false, 0, kNumberMessage},
        {"2*pi", false, kLength, kMetre, false, 0, kNumberMessage},
        {"2*pi", true, kLength, kMetre, true, pi2, nullptr},
        {"2*pi", true, kLength, kMillimetre, true, pi2 / 1000, nullptr},
        {"(1+2)/4", true, kLength, kMetre, true, 0.75, nullptr},
        {"1.5", true, kLength, kMetre, true, 1.5, nullptr},
        {"20+5", true, kTemperature, kCelsius, true, 298.15, nullptr},
        {"", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"2*", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"1,5", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"foo", true, kLength, kMetre, false, 0, kExpressionMessage},
        // Values that are not finite read as text that does not parse.
        {"inf", false, kLength, kMetre, false, 0, kNumberMessage},
        {"-INFINITY", false, kLength, kMetre, false, 0, kNumberMessage},
        {"nan", false, kLength, kMetre, false, 0, kNumberMessage},
        {"1e999", false, kLength, kMetre, false, 0, kNumberMessage},
        {"1e999", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"1e308*10", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"1/0", true, kLength, kMetre, false, 0, kExpressionMessage},
        {"sqrt(-1)", true, kLength, kMetre, false, 0, kExpressionMessage},
        // Finite in the display unit, beyond double in SI (the metres read as they are).
        {"9", false, kLength, kKilometre, true, 9000, nullptr},
        {"1e306", false, kLength, kKilometre, false, 0, kNumberMessage},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + (c.expressions ? "\" with" : "\" without") +
                     " expressions");
        Select(c.quantity, c.unit);
        // No row expects 42, so a value that is still 42 was not written.
        double value = 42;
        const BOOL read = Save(c.text, value, c.quantity, c.expressions);
        EXPECT_EQ(read, c.reads);
        if (c.reads)
        {
            // The tolerance is relative, 1e-12 of the expected value, which leaves room for
            // rounding in the conversion. It would demand an exact result for an expected 0, and
            // no row that reads has one.
            EXPECT_NEAR(value, c.internal, std::abs(c.internal) * 1e-12);
            EXPECT_EQ(TakeMessage(), "");
        }
        else
        {
            EXPECT_EQ(value, 42) << "a failed field leaves the value alone";
            EXPECT_EQ(TakeMessage(), c.message);
            EXPECT_TRUE(EditFocusedAndSelected(kEdit));
        }

        // The item read takes the same texts, silently.
        double item = 42;
        // The edit still holds the text that Save put there, so both ways of reading see the same
        // input. Their results are compared exactly because the same conversion should give the
        // same bits.
        EXPECT_EQ(GetDlgItemUnitDouble(&m_dlg, kEdit, item, &m_table, c.quantity, c.expressions),
                  c.reads);
        EXPECT_EQ(item, c.reads ? value : 42);
        EXPECT_EQ(TakeMessage(), "");
    }
}

TEST_F(NumericExchangeTest, LoadShowsTheValueInTheSelectedUnit)
{
    // The variable stays at 1.5 metres throughout; only the selected unit changes, so the edit
    // shows 1500 and then 1.5.
    Select(kLength, kMillimetre);
    EXPECT_EQ(Load(1.5, kLength), "1500");
    // The user picks metres: the same value shows in the new unit, and reads back.
    Select(kLength, kMetre);
    EXPECT_EQ(Load(1.5, kLength), "1.5");
    double value = 0;
    ASSERT_TRUE(Save("1.5", value, kLength, false));
    EXPECT_EQ(value, 1.5);

    Select(kTemperature, kCelsius);
    // Temperatures have an offset as well as a factor: 273.15 K shows as 0 in Celsius and
    // unchanged in kelvin.
    EXPECT_EQ(Load(273.15, kTemperature), "0");
    Select(kTemperature, kKelvin);
    EXPECT_EQ(Load(273.15, kTemperature), "273.15");

    // Metres are still selected for lengths from the step above, so 0.0254 is written as it is.
    SetDlgItemUnitDouble(&m_dlg, kOtherEdit, 0.0254, &m_table, kLength);
    EXPECT_EQ(m_dlg.GetDlgItemText(kOtherEdit), "0.0254");
    Select(kLength, kMillimetre);
    TPoint3D shown;
    // Each coordinate is converted by itself: 0.001, -2 and 0 metres become 1, -2000 and 0
    // millimetres.
    PointToDisplay(shown, &m_table, kLength, TPoint3D{0.001, -2, 0});
    EXPECT_EQ(shown, (TPoint3D{1, -2000, 0}));
    EXPECT_EQ(Load(0.5, kLength), "500");
    // Without a table nothing is converted.
    double plain = 0;
    m_dlg.SetDlgItemText(kEdit, "3");
    // Millimetres are still selected in m_table, so a conversion would have given 0.003 here.
    ASSERT_TRUE(GetDlgItemUnitDouble(&m_dlg, kEdit, plain, nullptr, kLength, false));
    EXPECT_EQ(plain, 3);
}

TEST_F(NumericExchangeTest, PrecisionDecidesTheDigitsWritten)
{
    // The precision counts significant digits. At 6 the seven digits of 1234567 do not fit and the
    // text turns to 1.23457e+06, while at 15 they are written in full. At 2, two thirds becomes
    // 0.67. Negative zero keeps its sign.
    const struct
    {
        int precision;
        double value;
        const char* text;
    } cases[] = {
        {6, 0.1 + 0.2, "0.3"},    {6, 1234567, "1.23457e+06"},
        {15, 1234567, "1234567"}, {2, 2.0 / 3, "0.67"},
        {6, -0.0, "-0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // SetNumberPrecision returns the setting it replaces. Getting 6 in each round shows that
        // the round before put it back, and the call at the end of the loop must return this row's
        // precision.
        const int before = SetNumberPrecision(c.precision);
        EXPECT_EQ(before, 6);
        SetDlgItemDouble(&m_dlg, kEdit, c.value);
        EXPECT_EQ(m_dlg.GetDlgItemText(kEdit), c.text);
        // The exchange needs a variable it could write to, and the row is const, so it works on a
        // copy.
        double value = c.value;
        m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_Double(pDX, kOtherEdit, value, true); };
        ASSERT_TRUE(m_dlg.UpdateData(FALSE));
        EXPECT_EQ(m_dlg.GetDlgItemText(kOtherEdit), c.text);
        EXPECT_EQ(SetNumberPrecision(before), c.precision);
    }

    // The buffer must hold precision + 9 characters.
    char buffer[16] = "untouched";
    // At precision 6 the buffer needs 6 + 9 = 15 characters. A size of 14 is refused even though
    // 0.333333 would fit, and a refused call leaves the buffer alone.
    EXPECT_FALSE(FormatNumber(1.0 / 3, buffer, 14));
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_TRUE(FormatNumber(1.0 / 3, buffer, 15));
    EXPECT_STREQ(buffer, "0.333333");
    // One more digit raises the need to 16, so the size of 15 that was just accepted is now
    // refused.
    const int before = SetNumberPrecision(7);
    EXPECT_FALSE(FormatNumber(1.0 / 3, buffer, 15));
    SetNumberPrecision(before);
    // The widest text a precision gives fits the smallest buffer allowed for it.
    char tight[15];
    // The text has 13 characters: the sign, the first digit, the point, five decimals, and e-300
    // with its three exponent digits. With the terminator it takes 14 of the 15.
    EXPECT_TRUE(FormatNumber(-1.23456789e-300, tight, sizeof tight));
    EXPECT_STREQ(tight, "-1.23457e-300");
}

TEST_F(NumericExchangeTest, ReadsOnlyTheFirst63Characters)
{
    // A 1 followed by 69 zeros is 1e69 when read whole. Cut after 63 characters it is a 1 and 62
    // zeros, which is the 1e62 expected with and without expressions.
    std::string digits(70, '0');
    digits[0] = '1';
    m_dlg.SetDlgItemText(kEdit, digits.c_str());
    double value = 0;
    ASSERT_TRUE(GetDlgItemDouble(&m_dlg, kEdit, value, false));
    EXPECT_EQ(value, 1e62);
    ASSERT_TRUE(GetDlgItemDouble(&m_dlg, kEdit, value, true));
    EXPECT_EQ(value, 1e62);
    // A text whose 64th character would spoil it reads as its first 63.
    ASSERT_TRUE(ParseFieldText((std::string(63, '7') + "x").c_str(), value, false));
    // The cut belongs to the field reader. ParseDouble takes the whole text, so the x in 64th
    // place spoils it.
    EXPECT_FALSE(ParseDouble((std::string(63, '7') + "x").c_str(), value));
}

TEST_F(NumericExchangeTest, PlainNumberRule)
{
    // White space may surround the number, a newline included, but nothing else may follow it. Too
    // large and too small are treated differently: 1e400 is refused, while 1e-400 reads as 0.
    const struct
    {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"3", true, 3},      {"\t 3 \t", true, 3}, {"+.5", true, 0.5},  {"1e-3", true, 1e-3},
        {"0x10", true, 16},  {"1,5", false, 0},    {"3 4", false, 0},   {"3x", false, 0},
        {"", false, 0},      {" ", false, 0},      {"inf", false, 0},   {"-nan", false, 0},
        {"1e400", false, 0}, {"-1e400", false, 0}, {"1e-400", true, 0}, {"\n3", true, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No row expects -1, so it marks a variable that a refused text left unchanged.
        double value = -1;
        EXPECT_EQ(ParseDouble(c.text, value), c.reads);
        EXPECT_EQ(value, c.reads ? c.value : -1);
    }
    double value = -1;
    EXPECT_FALSE(ParseDouble(nullptr, value));
    EXPECT_FALSE(ParseFieldText(nullptr, value, true));
    EXPECT_EQ(value, -1);
}

TEST_F(NumericExchangeTest, GermanLocaleChangesNothing)
{
    // The toolkit sets the process locale from the environment; put back the test's own.
    struct CRestoreLocale
    {
        // A null name only asks for the current locale. The string must be copied, because a later
        // setlocale may overwrite the one returned.
        std::string saved = std::setlocale(LC_ALL, nullptr);
        // The destructor restores the locale however the test ends, also when GTEST_SKIP or a
        // failed ASSERT returns early.
        ~CRestoreLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    } restore;
    const char* german = nullptr;
    // The name of the same locale differs between systems. For a name it does not know, setlocale
    // returns null and changes nothing, so the loop can go on to the next one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if ((german = std::setlocale(LC_ALL, name)))
            break;
    if (!german)
        GTEST_SKIP() << "no German locale installed (tools/install-deps adds locales-all)";
    // The comma must really be in force, or the checks below would pass without showing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    Select(kLength, kMetre);

    double value = 0;
    // Under this locale the C library itself would read 1,5 as one and a half; the fields must
    // still refuse it and take the point.
    EXPECT_FALSE(Save("1,5", value, kLength, false));
    EXPECT_EQ(TakeMessage(), kNumberMessage);
    EXPECT_FALSE(Save("1,5", value, kLength, true));
    EXPECT_EQ(TakeMessage(), kExpressionMessage);
    EXPECT_TRUE(Save("1.5", value, kLength, false));
    EXPECT_EQ(value, 1.5);
    EXPECT_TRUE(Save("1.5*2", value, kLength, true));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(Load(0.25, kLength), "0.25");
    char buffer[kNumberBufferLength];
    ASSERT_TRUE(FormatNumber(1234.5, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "1234.5");

    Select(kTemperature, kCelsius);
    // The limit in the message follows the same rule: 273.65 K is 0.5 in Celsius, written with a
    // point.
    EXPECT_FALSE(ValidateGreater(270, 273.65, &m_table, kTemperature, &m_dlg, kEdit, false));
    EXPECT_EQ(TakeMessage(), "Please enter a number greater than 0.5.");
}

TEST_F(NumericExchangeTest, RangeChecksShowTheLimitInTheUsersUnit)
{
    using Check = BOOL (*)(double, double, const CUnitsTable*, int, CWnd*, int, bool);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Value and limit are compared in SI, and only the limit in the message is converted: 0.2
    // against 0.1 metres fails with 100 when millimetres are selected. With difference set, the
    // factor applies without the offset, so 10 K becomes 18 in Fahrenheit, where an absolute 10 K
    // would be -441.67. The two NaN rows fail because a NaN compares false with any limit; a check
    // that refused only on the opposite comparison would let it pass.
    const struct
    {
        const char* name;
        Check check;
        double value;
        double limit;
        int quantity;
        int unit;
        bool difference;
        const char* message; // null when the check passes
    } cases[] = {
        {"equal passes >=", ValidateGreaterOrEqual, 5, 5, kLength, kMetre, false, nullptr},
        {"equal fails >", ValidateGreater, 5, 5, kLength, kMetre, false,
         "Please enter a number greater than 5."},
        {"equal passes <=", ValidateLessOrEqual, 5, 5, kLength, kMetre, false, nullptr},
        {"equal fails <", ValidateLess, 5, 5, kLength, kMetre, false,
         "Please enter a number less than 5."},
        {"limit in mm", ValidateLessOrEqual, 0.2, 0.1, kLength, kMillimetre, false,
         "Please enter a number less than or equal to 100."},
        {"absolute temperature in C", ValidateGreater, 273.15, 273.15, kTemperature, kCelsius,
         false, "Please enter a number greater than 0."},
        {"absolute temperature in F", ValidateGreaterOrEqual, 0, 273.15, kTemperature, kFahrenheit,
         false, "Please enter a number greater than or equal to 32."},
        {"temperature difference in F", ValidateGreaterOrEqual, 5, 10, kTemperature, kFahrenheit,
         true, "Please enter a number greater than or equal to 18."},
        {"temperature difference in C", ValidateLess, 20, 10, kTemperature, kCelsius, true,
         "Please enter a number less than 10."},
        {"angle", ValidateLessOrEqual, 4, 3.141592653589793, kAngle, 0, false,
         "Please enter a number less than or equal to 180."},
        {"NaN fails >=", ValidateGreaterOrEqual, nan, 0, kLength, kMetre, false,
         "Please enter a number greater than or equal to 0."},
        {"NaN fails <=", ValidateLessOrEqual, nan, 0, kLength, kMetre, false,
         "Please enter a number less than or equal to 0."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Select(c.quantity, c.unit);
        // The edit must not be empty, or a caret at 0 would count as a full selection.
        m_dlg.SetDlgItemText(kEdit, "typed");
        // The focus starts on the other edit, so a check that passes can be seen to leave it
        // there.
        m_dlg.GetDlgItem(kOtherEdit)->SetFocus();
        EXPECT_EQ(c.check(c.value, c.limit, &m_table, c.quantity, &m_dlg, kEdit, c.difference),
                  c.message == nullptr);
        EXPECT_EQ(TakeMessage(), c.message ? c.message : "");
        EXPECT_EQ(EditFocusedAndSelected(kEdit), c.message != nullptr);
    }

    // Without a table the limit shows as it is; without a dialog nothing is focused.
    Select(kLength, kMillimetre);
    // Millimetres are selected in m_table, but with no table passed the limit stays 0.5 instead of
    // becoming 500.
    EXPECT_FALSE(ValidateGreater(0, 0.5, nullptr, kLength, nullptr, kEdit, false));
    EXPECT_EQ(TakeMessage(), "Please enter a number greater than 0.5.");
    // A dialog without the control still shows the message.
    EXPECT_FALSE(ValidateLess(1, 0.5, &m_table, kLength, &m_dlg, 4242, false));
    EXPECT_EQ(TakeMessage(), "Please enter a number less than 500.");
}

TEST_F(NumericExchangeTest, AFieldRefusesAValueBeyondItsQuantitysMagnitude)
{
    // A slip of the exponent (a power of 1e30 W, a size of 1e30 mm) is refused with the
    // bound in the user's unit; the bound itself and values of quantities without one pass.
    const struct
    {
        const char* text;
        int quantity;
        int unit;
        const char* message; // null when the field takes the value
    } cases[] = {
        {"1e30", kPower, kWatt, "Please enter a number less than or equal to 1e+09."},
        {"1e9", kPower, kWatt, nullptr},
        {"-1e9", kPower, kWatt, nullptr},
        {"-2e9", kPower, kWatt, "Please enter a number greater than or equal to -1e+09."},
        {"1e6", kPower, kKilowatt, nullptr},
        {"1000001", kPower, kKilowatt, "Please enter a number less than or equal to 1e+06."},
        {"1e30", kLength, kMillimetre, "Please enter a number less than or equal to 1e+08."},
        {"100000", kLength, kMetre, nullptr},
        {"1e5*1e25", kLength, kMetre, "Please enter a number less than or equal to 100000."},
        {"1e5", kTemperature, kCelsius, "Please enter a number less than or equal to 99726.9."},
        // A vent's open face is a permeability of 1e20.
        {"1e20", kPermeability, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Select(c.quantity, c.unit);
        m_dlg.GetDlgItem(kOtherEdit)->SetFocus();
        double value = 42;
        // Expressions are on for the whole table because the row 1e5*1e25 needs them: its factors
        // are within the bound or not, but the product 1e30 is what gets checked.
        EXPECT_EQ(Save(c.text, value, c.quantity, true), c.message == nullptr);
        EXPECT_EQ(TakeMessage(), c.message ? c.message : "");
        if (c.message)
        {
            EXPECT_EQ(value, 42) << "a refused value is not taken";
            EXPECT_TRUE(EditFocusedAndSelected(kEdit));
        }
    }
    // Fields without a quantity have no such bound.
    EXPECT_TRUE(std::isinf(GetFieldMagnitudeLimit(-1)));
    double plain = 0;
    // The same 1e30 that is refused as a power or a length is taken here, because DDX_Double is
    // given no quantity to look up a bound for.
    m_dlg.SetDlgItemText(kEdit, "1e30");
    m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_Double(pDX, kEdit, plain, false); };
    EXPECT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(plain, 1e30);
}

TEST_F(NumericExchangeTest, WarnAndFailHelpers)
{
    m_dlg.SetDlgItemText(kEdit, "text");
    // The last argument decides whether the text is selected as well. The second call passes false
    // and moves only the focus.
    WarnAndFocusItem(m_dlg.GetSafeHwnd(), IDS_ENTER_NUMBER, kEdit, true);
    EXPECT_EQ(TakeMessage(), kNumberMessage);
    EXPECT_TRUE(EditFocusedAndSelected(kEdit));
    WarnAndFocusItem(m_dlg.GetSafeHwnd(), IDS_ENTER_EXPRESSION, kOtherEdit, false);
    EXPECT_EQ(TakeMessage(), kExpressionMessage);
    EXPECT_EQ(CWnd::GetFocus(), m_dlg.GetDlgItem(kOtherEdit));

    // The dialog went while its box was up: only the box.
    CFieldDlg gone;
    ASSERT_TRUE(gone.Create(kTemplate));
    // The handle is kept from before DestroyWindow, so it no longer names a window when it is used
    // below.
    const HWND handle = gone.GetSafeHwnd();
    gone.DestroyWindow();
    WarnAndFocusItem(handle, IDS_ENTER_NUMBER, kEdit, true);
    EXPECT_EQ(TakeMessage(), kNumberMessage);

    for (const bool edit : {false, true})
    {
        SCOPED_TRACE(edit ? "DDX_FailEdit" : "DDX_FailCtrl");
        // The selection is cleared and the focus moved away, so whatever is found afterwards was
        // done by the failing call.
        m_dlg.GetDlgItem(kEdit)->GetPeer()->SetSel(0, 0);
        m_dlg.GetDlgItem(kOtherEdit)->SetFocus();
        m_dlg.m_exchange = [&](CDataExchange* pDX)
        {
            // DDX_FailEdit must not return. If it did, DDX_FailCtrl would run as well and
            // TakeMessage would find two boxes.
            if (edit)
                DDX_FailEdit(pDX, kEdit, IDS_ENTER_GREATER);
            DDX_FailCtrl(pDX, kEdit, IDS_ENTER_GREATER);
        };
        EXPECT_FALSE(m_dlg.UpdateData(TRUE));
        // The fail helpers show the text as it is stored; filling in the %g is done by the range
        // checks.
        EXPECT_EQ(TakeMessage(), "Please enter a number greater than %g.");
        EXPECT_EQ(CWnd::GetFocus(), m_dlg.GetDlgItem(kEdit));
        // Both calls put the focus on the field, but only DDX_FailEdit selects its text.
        EXPECT_EQ(EditFocusedAndSelected(kEdit), edit);
    }
}
} // namespace

// Tests of the device-parameter catalogue: lookups and group headings.
#include "viewer/document/CDeviceParamTable.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

// Fills one catalogue with the built-in entries plus an added code 200, then checks lookup by code
// and the heading chosen for an item from the one before it. The string table is selected first,
// as labels and headings are compared as text.
TEST(CDeviceParamTableTest, FindAndHeadings)
{
    SetCurrentStringTable("quenvale");
    CDeviceParamTable catalogue;
    catalogue.AddBuiltIn();
    const CDeviceParamDesc* minT = catalogue.Find(CDeviceParamTable::kMinTemperature);
    const CDeviceParamDesc* maxT = catalogue.Find(CDeviceParamTable::kMaxTemperature);
    const CDeviceParamDesc* drop = catalogue.Find(CDeviceParamTable::kPressureDrop);
    // Ends the test if a built-in code is not found, because these pointers are dereferenced from
    // here on.
    ASSERT_TRUE(minT && maxT && drop);
    EXPECT_EQ(catalogue.Find(999), nullptr);
    EXPECT_EQ(drop->GetLabel(), "Pressure Drop");
    for (int i = 0; i < catalogue.GetCount(); ++i)
        EXPECT_FALSE(catalogue.GetAt(i)->GetLabel().IsEmpty()) << catalogue.GetAt(i)->m_code;

    // Orders below the first heading: none.
    catalogue.Add({200, 2601, -1, 5, kMergeSum, kMergeSum});
    // Held across the second Add and used in the cases below, so adding a known code must leave
    // this pointer valid.
    const CDeviceParamDesc* early = catalogue.Find(200);
    catalogue.Add({200, 2602, -1, 99, kMergeSum, kMergeSum}); // same code again: the first stays
    EXPECT_EQ(catalogue.Find(200)->m_order, 5);

    struct TCase
    {
        const char* name;
        const CDeviceParamDesc* previous;
        const CDeviceParamDesc* desc;
        const char* heading; // null: none
    };
    const TCase cases[] = {
        {"first item", nullptr, minT, "Temperature"},
        {"same group", minT, maxT, nullptr},
        {"next group", maxT, drop, "Pressure"},
        {"next group after an early item", early, drop, "Pressure"},
        {"before every heading", nullptr, early, nullptr},
        {"first item of a later group", nullptr, maxT, "Temperature"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The preset text proves that the output argument is left untouched, not cleared, when
        // there is no heading.
        CString text = "unchanged";
        EXPECT_EQ(catalogue.FindHeading(c.previous, *c.desc, text), c.heading != nullptr);
        EXPECT_EQ(text, c.heading ? c.heading : "unchanged");
    }
}

// Pasted table text: fields split by tabs and line ends, numbers read from the front of a
// field in the C locale, what cannot be read marked as such.
#include "dialogs/properties/PastedTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(PastedTableTest, FieldsAndNumbers)
{
    struct TCase
    {
        const char* text;
        std::string expected;
    };
    // Each line as "a|b", an unreadable field as "-".
    const TCase cases[] = {
        {"1\t10\r\n2\t20\r\n", "1|10 2|20"},
        {"1\t10", "1|10"},
        {"5\n", "5|-"},
        {"\t7\n", "-|7"},
        {" +3\t 4x\t9\n", "3|4"},
        {"1,5\t2\n", "1|2"},
        {"1e999\tnan\n", "-|-"},
        {"a\tb\r\n\r\n", "-|- -|-"},
        {"1\r2\t3\n", "1|-"},
        {"", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string got;
        for (const TPastedPoint& p : ParsePastedTable(c.text))
        {
            if (!got.empty())
                got += ' ';
            for (int j = 0; j < 2; ++j)
            {
                if (j)
                    got += '|';
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%g", p.fields[j]);
                got += p.valid[j] ? buffer : "-";
            }
        }
        EXPECT_EQ(got, c.expected);
    }
}

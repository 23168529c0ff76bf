// Tests of the project properties' archive form.
#include "document/CDocProperties.h"

#include "SettingsTestSupport.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <string>

using namespace settings_bytes;

// Checks the archive form byte for byte in both directions: storing has to give the expected
// bytes, and loading those bytes has to give an equal object.
TEST(CDocPropertiesTest, StoresTheFiveStringsInOrder)
{
    CDocProperties properties;
    properties.m_strTitle = "Title";
    properties.m_strSubject = "Subject";
    properties.m_strAuthor = "Author";
    properties.m_strCompany = "Company";
    properties.m_strComments = std::string(300, 'c').c_str();
    // A length of 300 does not fit in one byte, so 0xFF comes first and a 16-bit length follows
    // it.
    const Bytes comments = Cat({Byte(0xFF), Word(300), Bytes(300, 'c')});
    const Bytes expected = Cat({NewClass("CDocProperties", 0), Text("Title"), Text("Subject"),
                                   Text("Author"), Text("Company"), comments});
    EXPECT_EQ(StoreObject(&properties), expected);
    EXPECT_TRUE(*LoadObject<CDocProperties>(expected) == properties);

    const CDocProperties empty;
    // An empty string is a single zero length byte, hence five zeros.
    EXPECT_EQ(StoreObject(&empty), Cat({NewClass("CDocProperties", 0), Bytes(5, 0)}));
}

// The first archive has a complete body, so only schema 1 can cause the refusal. The second has
// the right schema but holds four of the five strings.
TEST(CDocPropertiesTest, AnotherSchemaOrAShortArchiveIsRefused)
{
    EXPECT_EQ(
        ReadFailure<CDocProperties>(Cat({NewClass("CDocProperties", 1), Bytes(5, 0)})),
        CArchiveException::badSchema);
    EXPECT_EQ(
        ReadFailure<CDocProperties>(Cat({NewClass("CDocProperties", 0), Bytes(4, 0)})),
        CArchiveException::endOfFile);
}

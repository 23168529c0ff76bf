// The active document as model code reaches it: none without a registered source, the
// source's answer while one is registered, and the previous source back after a scope.
#include "model/ActiveDocument.h"

#include "FakeDocumentSource.h"
#include "FakeModelDocument.h"

#include <gtest/gtest.h>

namespace
{
TEST(ActiveDocumentTest, SourceRegisteredForAScope)
{
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);
    CFakeModelDocument outer;
    CFakeModelDocument inner;
    CFakeDocumentSource outerSource(&outer);
    CFakeDocumentSource innerSource(&inner);
    {
        const TScopedRegistration<IActiveDocumentSource> first(outerSource);
        EXPECT_EQ(GetActiveSorvikDoc(), &outer);
        {
            const TScopedRegistration<IActiveDocumentSource> second(innerSource);
            EXPECT_EQ(GetActiveSorvikDoc(), &inner);
        }
        EXPECT_EQ(GetActiveSorvikDoc(), &outer);
    }
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);

    CFakeDocumentSource noDocument(nullptr);
    const TScopedRegistration<IActiveDocumentSource> registration(noDocument);
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);
}
} // namespace

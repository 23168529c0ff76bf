// The active document as model code reaches it: none without a registered source, the
// source's answer while one is registered, and the previous source back after a scope.
#include "model/ActiveDocument.h"

#include "FakeModelDocument.h"

#include <gtest/gtest.h>

namespace
{
class CFixedSource : public IActiveDocumentSource
{
public:
    explicit CFixedSource(IModelDocument* document) : m_pDocument(document) {}
    IModelDocument* GetActiveDocument() const override { return m_pDocument; }

private:
    IModelDocument* m_pDocument;
};

TEST(ActiveDocumentTest, SourceRegisteredForAScope)
{
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);
    CFakeModelDocument outer;
    CFakeModelDocument inner;
    CFixedSource outerSource(&outer);
    CFixedSource innerSource(&inner);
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

    CFixedSource noDocument(nullptr);
    const TScopedRegistration<IActiveDocumentSource> registration(noDocument);
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);
}
} // namespace

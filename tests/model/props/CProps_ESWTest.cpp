// CProps_ESW: the symmetry side's constant emissivity, equality and its two archive forms.
#include "model/props/CProps_ESW.h"

#include "model/props/CProps_ECY.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;

// Checks what tells a symmetry side apart: a fixed emissivity, no dialog, no interception of
// radiation, and equality with its own kind but not with CProps_ECY.
TEST(CProps_ESW, ConstantsAndEquality)
{
    const CProps_ESW side;
    EXPECT_EQ(side.GetTypeCode(), PROPS_ESW);
    TObjRef<ISurfacePropConst> emissivity;
    ASSERT_TRUE(side.GetEmissivityProp(emissivity));
    // The comparison is exact, so the property has to return this very constant and not a computed
    // neighbour.
    EXPECT_EQ(emissivity->Get(2, 1), 1e-5);
    EXPECT_TRUE(side.IsEqual(CProps_ESW()));
    EXPECT_FALSE(side.IsEqual(CProps_ECY()));
    EXPECT_FALSE(side.HasPropertiesDialog());
    double transmittance = 0.0;
    EXPECT_FALSE(PropsInterceptsRadiation(&side, transmittance));
    const ObjRefHolder<CModelProps> clone(side.Clone());
    // The clone comes back as the base type; its run-time class shows that the full kind was
    // copied.
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CProps_ESW));
}

TEST(CProps_ESW, ArchiveForms)
{
    const CProps_ESW side;
    // Two class headings are the whole record, since this kind stores no values.
    const Bytes newest = Cat({NewClass("CProps_ESW", 1), NewClass("CModelProps", 0)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&side); }), newest);
    // Schema 0 has no base class tag, so a reader that expected one would run past the end of the
    // bytes.
    for (const Bytes& bytes : {newest, NewClass("CProps_ESW", 0)})
    {
        ObjRefHolder<CModelProps> read;
        Load(bytes,
             [&](CArchive& ar) {
                 read.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
             });
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetTypeCode(), PROPS_ESW);
    }
    // Schema 2 is one above the newest and must be refused.
    EXPECT_THROW(Load(
                     Cat({NewClass("CProps_ESW", 2), NewClass("CModelProps", 0)}),
                     [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CModelProps)); }, false),
                 CArchiveException);
}
} // namespace

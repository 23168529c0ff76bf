// CProps_ECY: the cyclic side's constant emissivity and its archive form, which carries the
// base tag from its first schema on.
#include "model/props/CProps_ECY.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;

// This kind has no values of its own to vary, so two fresh objects are always equal, and the
// archive holds nothing but the two class tags.
TEST(CProps_ECY, ConstantsAndArchiveForm)
{
    const CProps_ECY side;
    EXPECT_EQ(side.GetTypeCode(), PROPS_ECY);
    TObjRef<ISurfacePropConst> emissivity;
    ASSERT_TRUE(side.GetEmissivityProp(emissivity));
    EXPECT_EQ(emissivity->Get(0, 0), 1.0);
    EXPECT_TRUE(side.IsEqual(CProps_ECY()));
    double transmittance = 0.0;
    EXPECT_TRUE(PropsInterceptsRadiation(&side, transmittance)) << "the kind's flag";

    const Bytes bytes = Cat({NewClass("CProps_ECY", 0), NewClass("CModelProps", 0)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&side); }), bytes);
    ObjRefHolder<CModelProps> read;
    // The object is read as the base class, and the tag in the bytes decides which class is
    // created. The type code then confirms that it was this one.
    Load(bytes, [&](CArchive& ar)
         { read.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)))); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTypeCode(), PROPS_ECY);

    // Without the base tag the bytes end right after the class header, so even schema 0 fails with
    // endOfFile: the tag is not optional here. Schema 1 is newer than the one written.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"no tag", NewClass("CProps_ECY", 0), CArchiveException::endOfFile},
        {"schema 1", Cat({NewClass("CProps_ECY", 1), NewClass("CModelProps", 0)}),
         CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CModelProps>(c.bytes), c.cause);
    }
}
} // namespace

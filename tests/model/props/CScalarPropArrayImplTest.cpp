// CScalarPropArrayImpl: several scalar accessors as one: reads the first, writes all, holds a
// reference to each and gives them back when it goes.
#include "model/props/CScalarPropArrayImpl.h"

#include "model/props/CScalarPropImpl.h"

#include <gtest/gtest.h>

namespace
{
TEST(CScalarPropArrayImplTest, ReadsFirstWritesAll)
{
    double a = 1.0;
    double b = 2.0;
    TObjRef<CScalarPropArrayImpl> array(new CScalarPropArrayImpl);
    EXPECT_EQ(array->Get(), 0.0) << "empty";
    array->Set(5.0);

    const TObjRef<IScalarProp> first(new CScalarPropImpl(&a));
    array->Add(first);
    array->Add(nullptr);
    array->Add(TObjRef<IScalarProp>(new CScalarPropImpl(&b)));
    EXPECT_EQ(array->GetCount(), 2);
    EXPECT_EQ(first->AddRef(), 3) << "the test's holder, the array and this call";
    first->Release();

    EXPECT_EQ(array->Get(), 1.0);
    array->Set(7.5);
    EXPECT_EQ(a, 7.5);
    EXPECT_EQ(b, 7.5);

    array.Clear();
    EXPECT_EQ(first->AddRef(), 2) << "the array gave its reference back";
    first->Release();
}
} // namespace

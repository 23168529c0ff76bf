// ObjRefCounterDummyImpl: an object owned by another answers -1 and is never deleted
// through its interface.
#include "foundation/ObjRefCounterDummyImpl.h"

#include "foundation/IObjRefCounter.h"
#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

namespace
{

class IValue : public IObjRefCounter
{
public:
    virtual double GetValue() const = 0;
    virtual ~IValue() = default;
};

class MemberValue : public ObjRefCounterDummyImpl<IValue>
{
public:
    double GetValue() const override { return 3.0; }
};

} // namespace

TEST(ObjRefCounterDummyImplTest, AnswersMinusOneAndDeletesNothing)
{
    MemberValue member; // lives inside its owner, here on the stack
    IValue* value = &member;
    EXPECT_EQ(value->AddRef(), -1);
    EXPECT_EQ(value->Release(), -1);
    EXPECT_EQ(value->Release(), -1);
    {
        TObjRef<IValue> held(value);
        TObjRef<IValue> again(held);
        EXPECT_EQ(again->GetValue(), 3.0);
    }
    EXPECT_EQ(member.GetValue(), 3.0); // still alive: nothing was deleted
}

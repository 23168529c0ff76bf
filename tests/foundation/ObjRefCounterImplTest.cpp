// ObjRefCounterImpl: counts over CObject, DefBaseClass and a counted interface; the last
// release deletes the whole derived object; copies start uncounted.
#include "foundation/ObjRefCounterImpl.h"

#include "foundation/DefBaseClass.h"
#include "foundation/IObjRefCounter.h"
#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Destructor runs of all the counted classes here. It is shared by the tests, so each one sets it
// to zero before creating objects.
int g_destroyed = 0;

class CCountedObj : public ObjRefCounterImpl<CObject, DefCounterTraits>
{
public:
    ~CCountedObj() override { ++g_destroyed; }
    int value = 0;
};

class CountedPlain : public ObjRefCounterImpl<DefBaseClass, DefCounterTraits>
{
public:
    ~CountedPlain() override { ++g_destroyed; }
};

class IValue : public IObjRefCounter
{
public:
    virtual double GetValue() const = 0;
    virtual ~IValue() = default;
};

// Leaves the traits argument at its default, unlike the two classes above.
class ValueImpl : public ObjRefCounterImpl<IValue>
{
public:
    explicit ValueImpl(double v) : m_v(v) {}
    ~ValueImpl() override { ++g_destroyed; }
    double GetValue() const override { return m_v; }

private:
    double m_v;
};

/// Adds two references, gives them back, and reports the counts seen.
template <class T> std::vector<int> AddTwiceReleaseTwice(T* obj)
{
    // A braced list is evaluated from left to right, so the counts are stored in call order;
    // arguments of an ordinary function call would have no such guarantee. The last Release
    // deletes obj, so only the numbers may be used afterwards.
    std::vector<int> seen{obj->AddRef(), obj->AddRef(), obj->Release(), obj->Release()};
    return seen;
}

} // namespace

TEST(ObjRefCounterImplTest, CountsAndDeletesAtZero)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. Each run creates its
        // own object, and the third passes it as IObjRefCounter so that the calls go through the
        // interface.
        std::vector<int> (*run)();
    } cases[] = {
        {"CObject", [] { return AddTwiceReleaseTwice(new CCountedObj); }},
        {"DefBaseClass", [] { return AddTwiceReleaseTwice(new CountedPlain); }},
        {"interface", [] { return AddTwiceReleaseTwice<IObjRefCounter>(new ValueImpl(2.5)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_destroyed = 0;
        EXPECT_EQ(c.run(), (std::vector<int>{1, 2, 1, 0}));
        EXPECT_EQ(g_destroyed, 1);
    }
}

TEST(ObjRefCounterImplTest, NewObjectCountsZeroAndCopiesStartAfresh)
{
    g_destroyed = 0;
    auto* obj = new CCountedObj;
    EXPECT_EQ(obj->GetRefCount(), 0);
    obj->AddRef();
    obj->AddRef();
    obj->value = 4;

    // This copy lives on the stack, so its count must not be released down to zero, which would
    // delete it. It ends the test at 1 and is destroyed by the scope, after g_destroyed is
    // checked.
    CCountedObj copy(*obj);
    EXPECT_EQ(copy.value, 4);
    EXPECT_EQ(copy.GetRefCount(), 0);
    copy.AddRef();
    // obj counts 2 and copy counts 1 here, so a copied count would show as 2 below.
    copy = *obj; // values, not the count
    EXPECT_EQ(copy.GetRefCount(), 1);

    EXPECT_EQ(obj->Release(), 1);
    EXPECT_EQ(obj->Release(), 0);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ObjRefCounterImplTest, ReleaseThroughInterfaceDeletesDerivedObject)
{
    g_destroyed = 0;
    IValue* value = new ValueImpl(1.5);
    EXPECT_EQ(value->AddRef(), 1);
    EXPECT_EQ(value->GetValue(), 1.5);
    EXPECT_EQ(value->Release(), 0);
    EXPECT_EQ(g_destroyed, 1);
}

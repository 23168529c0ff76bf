// TObjRef: holding, replacing and handing over references to counted interfaces.
#include "foundation/TObjRef.h"

#include "foundation/ObjRefCounterImpl.h"

#include <gtest/gtest.h>

namespace
{

// Checks the reference counting of TObjRef by watching two numbers: how many ValueImpl objects
// exist and how many references a given one has. The constructor and destructor of ValueImpl keep
// this counter, the fixture zeroes it before a test and expects zero afterwards, so a missed
// release shows up even where a test does not look for it.
int g_alive = 0;

class IValue : public IObjRefCounter
{
public:
    virtual double GetValue() const = 0;
    virtual ~IValue() = default;
};

class ValueImpl : public ObjRefCounterImpl<IValue>
{
public:
    explicit ValueImpl(double v) : m_v(v) { ++g_alive; }
    ~ValueImpl() override { --g_alive; }
    double GetValue() const override { return m_v; }

private:
    double m_v;
};

/// Hands out a counted interface through an out-parameter, with a reference for the caller.
void HandOut(IValue** out, double v)
{
    *out = new ValueImpl(v);
    (*out)->AddRef();
}

// Valid only for pointers to a ValueImpl: the static_cast is unchecked, and it is needed because
// IValue does not declare GetRefCount.
int CountOf(IValue* v)
{
    return static_cast<ValueImpl*>(v)->GetRefCount();
}

} // namespace

class TObjRefTest : public testing::Test
{
protected:
    void SetUp() override { g_alive = 0; }
    // Runs after the locals of the test body are destroyed, so references held until its closing
    // brace are already given back.
    void TearDown() override { EXPECT_EQ(g_alive, 0) << "objects leaked"; }
};

TEST_F(TObjRefTest, HoldsOneReferenceAndReleasesOnDestruction)
{
    IValue* raw = new ValueImpl(1.0);
    {
        TObjRef<IValue> a(raw);
        EXPECT_EQ(CountOf(raw), 1);
        TObjRef<IValue> b(a);
        EXPECT_EQ(CountOf(raw), 2);
        // The move hands b's reference to c without counting, so the two references are now those
        // of a and c.
        TObjRef<IValue> c(std::move(b));
        EXPECT_EQ(CountOf(raw), 2);
        EXPECT_FALSE(b);
        EXPECT_EQ(c->GetValue(), 1.0);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST_F(TObjRefTest, SelfAssignmentKeepsTheObject)
{
    TObjRef<IValue> a(new ValueImpl(2.0));
    IValue* raw = a;
    struct Case
    {
        const char* what;
        void (*assign)(TObjRef<IValue>&);
    } cases[] = {
        {"copy", [](TObjRef<IValue>& r) { r = r; }},
        {"move", [](TObjRef<IValue>& r) { r = std::move(r); }},
        {"pointer", [](TObjRef<IValue>& r) { r = r.Get(); }},
        {"Assign", [](TObjRef<IValue>& r) { r.Assign(r.Get()); }},
    };
    // All cases run on the same object with one reference; releasing it before taking the new one
    // would destroy it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.assign(a);
        ASSERT_EQ(a.Get(), raw);
        EXPECT_EQ(CountOf(raw), 1);
        EXPECT_EQ(g_alive, 1);
    }
}

TEST_F(TObjRefTest, ReplacingGivesTheOldReferenceBack)
{
    TObjRef<IValue> a(new ValueImpl(1.0));
    TObjRef<IValue> b(new ValueImpl(2.0));
    a = b;
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(CountOf(a), 2);
    a = nullptr;
    EXPECT_FALSE(a);
    EXPECT_EQ(CountOf(b), 1);
    b.Clear();
    EXPECT_EQ(g_alive, 0);
    b.Clear(); // empty: nothing to give back
}

TEST_F(TObjRefTest, OutParameterAndDetach)
{
    TObjRef<IValue> a(new ValueImpl(1.0));
    // HandOut has already counted the caller's reference, so a must not add another.
    HandOut(a.Receive(), 5.0); // the old object goes, the handed-out one is owned once
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(a->GetValue(), 5.0);
    EXPECT_EQ(CountOf(a), 1);

    IValue* raw = a.Detach();
    EXPECT_FALSE(a);
    EXPECT_EQ(CountOf(raw), 1);
    TObjRef<IValue> b;
    // Detach left the count at 1 with raw as the holder; Attach takes that reference over, and b
    // releases it.
    b.Attach(raw);
    EXPECT_EQ(CountOf(raw), 1);
}

// The one registry of the seams: the headless default until something registers, Set handing
// back what stood before, scoped registrations that nest and unwind, and registries of
// different interfaces (and of a const interface) kept apart.
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Small interfaces and implementations whose returned number tells which object the registry
// handed out. The Headless specialisations supply the fallback objects, and the tests put local
// objects in front of them, through Set or through a TScopedRegistration. What is registered is
// state shared by the whole process, so each test leaves the registries it used empty again;
// otherwise a later test would start with a pointer to a dead local.
class IGreeter
{
public:
    virtual int Greet() const = 0;

protected:
    // Protected and not virtual: an implementation cannot be deleted through the interface, which
    // fits a registry that is handed objects living on the stack.
    ~IGreeter() = default;
};

class IOtherSeam
{
public:
    virtual int Answer() const = 0;

protected:
    ~IOtherSeam() = default;
};

// The number given at construction identifies the instance in the checks.
class CGreeter : public IGreeter
{
public:
    explicit CGreeter(int answer) : m_answer(answer) {}
    int Greet() const override { return m_answer; }

private:
    int m_answer;
};

class CHeadlessGreeter : public IGreeter
{
public:
    // The tests register greeters with numbers other than 0, so 0 points to this default.
    int Greet() const override { return 0; }
};

class COtherSeam : public IOtherSeam
{
public:
    int Answer() const override { return -1; }
};
} // namespace

// Stands outside the unnamed namespace, because a specialisation must be declared in a namespace
// that encloses its template, and ahead of the tests, because it must come before the first use.
template <> IGreeter& TRegistry<IGreeter>::Headless()
{
    // A function-local static gives the same object on every call, which the address comparison in
    // the first test relies on.
    static CHeadlessGreeter greeter;
    return greeter;
}

template <> IOtherSeam& TRegistry<IOtherSeam>::Headless()
{
    static COtherSeam other;
    return other;
}

// `const IGreeter` is a different template argument and so needs its own default; 100 tells it
// from the 0 of the non-const one.
template <> const IGreeter& TRegistry<const IGreeter>::Headless()
{
    static const CGreeter greeter(100);
    return greeter;
}

namespace
{
TEST(TRegistryTest, HeadlessDefaultUntilRegisteredAndAfterwards)
{
    EXPECT_FALSE(TRegistry<IGreeter>::IsRegistered());
    EXPECT_EQ(&TRegistry<IGreeter>::Get(), &TRegistry<IGreeter>::Headless());
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 0);

    CGreeter greeter(1);
    EXPECT_EQ(TRegistry<IGreeter>::Set(&greeter), nullptr) << "the default stood before";
    EXPECT_TRUE(TRegistry<IGreeter>::IsRegistered());
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 1);

    EXPECT_EQ(TRegistry<IGreeter>::Set(nullptr), &greeter) << "Set returns the previous";
    EXPECT_FALSE(TRegistry<IGreeter>::IsRegistered());
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 0) << "null puts the default back";
}

TEST(TRegistryTest, SetReplacesAndReturnsThePrevious)
{
    CGreeter first(1);
    CGreeter second(2);
    EXPECT_EQ(TRegistry<IGreeter>::Set(&first), nullptr);
    EXPECT_EQ(TRegistry<IGreeter>::Set(&second), &first);
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 2);
    EXPECT_EQ(TRegistry<IGreeter>::Set(&second), &second) << "setting the same one again";
    // Clears the registry before `first` and `second` go out of scope.
    EXPECT_EQ(TRegistry<IGreeter>::Set(nullptr), &second);
}

TEST(TRegistryTest, ScopedRegistrationsNestAndUnwind)
{
    CGreeter outer(1);
    CGreeter inner(2);
    {
        const TScopedRegistration<IGreeter> first(outer);
        EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 1);
        {
            // The inner scope ends first, so its registration must put back `outer`, not the
            // headless default.
            const TScopedRegistration<IGreeter> second(inner);
            EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 2);
        }
        EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 1) << "the outer one is back";
    }
    EXPECT_FALSE(TRegistry<IGreeter>::IsRegistered());
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 0);
}

TEST(TRegistryTest, EachInterfaceHasItsOwnRegistry)
{
    CGreeter greeter(7);
    const TScopedRegistration<IGreeter> registration(greeter);
    EXPECT_FALSE(TRegistry<IOtherSeam>::IsRegistered());
    EXPECT_EQ(TRegistry<IOtherSeam>::Get().Answer(), -1);
    EXPECT_FALSE(TRegistry<const IGreeter>::IsRegistered())
        << "a const interface is a registry of its own";
    EXPECT_EQ(TRegistry<const IGreeter>::Get().Greet(), 100);

    const CGreeter constant(8);
    const TScopedRegistration<const IGreeter> constRegistration(constant);
    EXPECT_EQ(TRegistry<const IGreeter>::Get().Greet(), 8);
    // The const registration made above has not touched the non-const registry.
    EXPECT_EQ(TRegistry<IGreeter>::Get().Greet(), 7);
}

TEST(TRegistryTest, AnotherThreadSeesTheRegistration)
{
    CGreeter greeter(3);
    const TScopedRegistration<IGreeter> registration(greeter);
    int seen = 0;
    // The join comes before the read of `seen`, so the two threads do not race on it.
    std::thread([&] { seen = TRegistry<IGreeter>::Get().Greet(); }).join();
    EXPECT_EQ(seen, 3);
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedPtr.h"

#include <gtest/gtest.h>

namespace {

// Checks the counted pointer through its public interface: counting, copying, reassigning, moving
// and casting between base and derived. Tracked adds one to a caller's integer when destroyed, so
// a test can see when and how often an object dies. That integer must outlive the object, which is
// why the tests declare it before the pointers.
struct Tracked
{
    explicit Tracked(int *deaths) : deaths(deaths) {}
    virtual ~Tracked() { ++*deaths; }
    int *deaths;
};

struct Derived : Tracked
{
    using Tracked::Tracked;
    int extra = 7;
};

using Ptr = sharedptr::SharedPtr<Tracked>;

} // namespace

TEST(ReferenceCount, CountsWithoutBounds)
{
    sharedptr::ReferenceCount count;
    EXPECT_EQ(count.Count(), 1);
    count.AddRef();
    EXPECT_EQ(count.Count(), 2);
    EXPECT_EQ(count.Release(), 1);
    EXPECT_EQ(count.Release(), 0);
    sharedptr::ReferenceCount other(5);
    // Assignment copies the number itself, so 5 becomes 0.
    other = count;
    EXPECT_EQ(other.Count(), 0);
}

TEST(SharedPtr, NullByDefault)
{
    Ptr empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.Count(), 0);
    Ptr copy = empty;
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_TRUE(copy == empty);
}

TEST(SharedPtr, LastCopyDeletesTheObject)
{
    int deaths = 0;
    {
        Ptr first(new Tracked(&deaths));
        EXPECT_EQ(first.Count(), 1);
        {
            Ptr second = first;
            Ptr third(second);
            EXPECT_EQ(first.Count(), 3);
            EXPECT_TRUE(third == first);
            EXPECT_EQ(&*third, first.get());
        }
        EXPECT_EQ(first.Count(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, ReassignmentReleasesTheOldObject)
{
    int deathsA = 0, deathsB = 0;
    Ptr a(new Tracked(&deathsA));
    Ptr b(new Tracked(&deathsB));
    Ptr keepB = b;
    a = b;
    EXPECT_EQ(deathsA, 1);
    // The three holders are a, b and keepB.
    EXPECT_EQ(b.Count(), 3);
    // Self-assignment must leave the count at 3 and the object alive.
    a = a;
    EXPECT_EQ(a.Count(), 3);
    a = Ptr();
    b = nullptr;
    EXPECT_EQ(keepB.Count(), 1);
    EXPECT_EQ(deathsB, 0);
    keepB = Ptr();
    EXPECT_EQ(deathsB, 1);
}

TEST(SharedPtr, MoveTransfersWithoutCounting)
{
    int deaths = 0;
    Ptr a(new Tracked(&deaths));
    Ptr b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Count(), 1);
    b = Ptr();
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, BaseAndDerivedShareOneCounter)
{
    int deaths = 0;
    sharedptr::SharedPtr<Derived> derived(new Derived(&deaths));
    Ptr base = derived;
    EXPECT_EQ(derived.Count(), 2);
    EXPECT_TRUE(base == derived);

    auto back = sharedptr::SharedPtr<Derived>::DynamicCast(base);
    ASSERT_TRUE(back);
    // The field is reachable only because the cast found a real Derived.
    EXPECT_EQ(back->extra, 7);
    EXPECT_EQ(base.Count(), 3);

    int otherDeaths = 0;
    Ptr plain(new Tracked(&otherDeaths));
    // A failed cast gives a null pointer and takes no share, so the count stays 1.
    EXPECT_FALSE(sharedptr::SharedPtr<Derived>::DynamicCast(plain));
    EXPECT_EQ(plain.Count(), 1);

    derived = sharedptr::SharedPtr<Derived>();
    back = sharedptr::SharedPtr<Derived>();
    EXPECT_EQ(deaths, 0);
    // The last of three holders lets go here, through the base type.
    base = Ptr();
    EXPECT_EQ(deaths, 1);
}

/*
 * Tests the counting of CRefCounted and the ownership rules of CRefPointer, with Counted recording
 * destructions in a caller's integer. A new object starts at a count of one, which a CRefPointer
 * built from the raw pointer adopts. share and copies each add a reference, and detach hands the
 * reference back without releasing it.
 */
#include "engine/core/RefPointer.h"

#include <gtest/gtest.h>

#include "engine/core/RefCounted.h"

namespace {

struct Counted : CRefCounted {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

struct DerivedCounted : Counted {
    using Counted::Counted;
};

// Two reference-counted bases share one count through the virtual base.
struct SharedA : virtual CRefCounted {};
struct SharedB : virtual CRefCounted {};
struct SharedBoth : SharedA, SharedB {};

TEST(RefCountedTest, ReleaseDestroysOnlyTheLastReference) {
    int destroyed = 0;
    Counted* object = new Counted(&destroyed);
    // The count is now 2. release reports true only when it drops the count to zero and destroys
    // the object.
    object->addRef();
    EXPECT_FALSE(object->release());
    EXPECT_EQ(object->getRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(object->release());
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountedTest, SharedVirtualBaseHasOneCount) {
    SharedBoth* object = new SharedBoth;
    SharedA& a = *object;
    SharedB& b = *object;
    a.addRef();
    EXPECT_EQ(b.getRefCount(), 2);
    EXPECT_FALSE(b.release());
    EXPECT_TRUE(a.release());
}

TEST(RefPointerTest, AdoptsCopiesAndReleases) {
    int destroyed = 0;
    Counted* object = new Counted(&destroyed);
    {
        const CRefPointer<Counted> owner(object);
        EXPECT_EQ(object->getRefCount(), 1);
        {
            const CRefPointer<Counted> copy = owner;
            EXPECT_EQ(object->getRefCount(), 2);
        }
        EXPECT_EQ(object->getRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPointerTest, AssignmentOfTheSameObjectChangesNoCount) {
    int destroyed = 0;
    CRefPointer<Counted> first(new Counted(&destroyed));
    CRefPointer<Counted> second = first;
    CRefPointer<Counted>& alias = first;
    // Assigning a pointer to itself, directly or through another holder of the same object, must
    // leave the count at 2 and must not destroy the object.
    first = alias;
    first = second;
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefPointerTest, AssignmentReleasesTheOldObject) {
    int oldDestroyed = 0;
    int newDestroyed = 0;
    CRefPointer<Counted> holder(new Counted(&oldDestroyed));
    const CRefPointer<Counted> other(new Counted(&newDestroyed));
    // The old object had only holder's reference, so replacing it destroys the object at once.
    holder = other;
    EXPECT_EQ(oldDestroyed, 1);
    EXPECT_EQ(other->getRefCount(), 2);
    holder = nullptr;
    EXPECT_EQ(other->getRefCount(), 1);
    EXPECT_EQ(newDestroyed, 0);
}

TEST(RefPointerTest, ShareDetachAndConversion) {
    int destroyed = 0;
    DerivedCounted* object = new DerivedCounted(&destroyed);
    {
        const CRefPointer<DerivedCounted> shared = CRefPointer<DerivedCounted>::share(object);
        const CRefPointer<Counted> base = shared;
        // One reference from construction, one from share and one from the converted copy. Both
        // added references go when the block ends, leaving the count at 1.
        EXPECT_EQ(object->getRefCount(), 3);
    }
    CRefPointer<Counted> owner(object);
    // detach empties owner and returns the object still counted once, so the release below is the
    // last one.
    EXPECT_EQ(owner.detach(), object);
    EXPECT_FALSE(owner);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(object->release());
    EXPECT_EQ(destroyed, 1);
}

} // namespace

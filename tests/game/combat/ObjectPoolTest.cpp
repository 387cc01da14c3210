// The object pool: free lists per template, copies made in advance and on demand, copies
// going back to their list by name.
#include "tests/game/combat/CombatFixture.h"

#include "game/presentation/PoolReturn.h"

namespace {

using combat_testing::CombatTest;
using engine::GameObject;

class ObjectPoolTest : public CombatTest {};

TEST_F(ObjectPoolTest, FirstFrameBuffersEveryTemplateUnderTheContainer) {
    ObjectPool* pool = MakePool({"Missile", "Bullet", "Explosion"}, {2, 0});
    Step();
    EXPECT_EQ(pool->freeCount("Missile"), 2);
    EXPECT_EQ(pool->freeCount("Bullet"), 0);
    EXPECT_EQ(pool->freeCount("Explosion"), 3) << "past the end of amountToBuffer: defaultBufferAmount";
    ASSERT_TRUE(pool->containerObject);
    EXPECT_EQ(pool->containerObject->name, "ObjectPool");
    EXPECT_EQ(pool->containerObject->transform().childCount(), 5);
    for (engine::Transform* free : pool->containerObject->transform().children())
        EXPECT_FALSE(free->gameObject().activeSelf()) << free->gameObject().name;
    EXPECT_EQ(ObjectPool::instance.get(), pool);
    EXPECT_TRUE(PoolReturn::installed());
}

TEST_F(ObjectPoolTest, UnknownNamesAndEmptyListsAndCopiesMadeOnDemand) {
    ObjectPool* pool = MakePool({"Missile", "Bullet"}, {1, 0});
    Step();
    EXPECT_EQ(pool->GetObjectForType("Rocket", false), nullptr);
    EXPECT_EQ(pool->GetObjectForType2("Rocket", false), nullptr);

    // Nothing free: the pooled-only request gets nothing, the other a new copy.
    EXPECT_EQ(pool->GetObjectForType("Bullet", true), nullptr);
    GameObject* fresh = pool->GetObjectForType("Bullet", false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, "Bullet");
    EXPECT_TRUE(fresh->activeSelf());
    pool->PoolObject(fresh);
    EXPECT_EQ(pool->freeCount("Bullet"), 1) << "the pool takes its new copy back";
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(pool->GetObjectForType("Bullet", true), fresh);
}

TEST_F(ObjectPoolTest, TheFirstVariantActivatesTheSecondLeavesItToTheCaller) {
    ObjectPool* pool = MakePool({"Missile"}, {2});
    Step();
    GameObject* first = pool->GetObjectForType("Missile", true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr) << "taken out of the container";
    GameObject* second = pool->GetObjectForType2("Missile", true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_EQ(pool->GetObjectForType2("Missile", true), nullptr);

    // Back in return order: the first returned is the first handed out again.
    pool->PoolObject(second);
    pool->PoolObject(first);
    EXPECT_EQ(pool->GetObjectForType("Missile", true), second);
}

TEST_F(ObjectPoolTest, ForeignObjectsDoubleReturnsAndDestroyedCopiesAreHandled) {
    ObjectPool* pool = MakePool({"Missile"}, {1});
    Step();
    GameObject* parent = Create("Holder");
    GameObject* stranger = Create("Crate", &parent->transform());
    pool->PoolObject(stranger);
    EXPECT_TRUE(stranger->activeSelf()) << "no template of that name: left untouched";
    EXPECT_EQ(stranger->transform().parent(), &parent->transform());

    GameObject* shot = pool->GetObjectForType("Missile", true);
    pool->PoolObject(shot);
    pool->PoolObject(shot);  // a hit and a timer in the same frame
    EXPECT_EQ(pool->freeCount("Missile"), 1);
    EXPECT_EQ(pool->GetObjectForType("Missile", true), shot);
    EXPECT_EQ(pool->GetObjectForType("Missile", true), nullptr) << "never handed out twice";

    // A free copy destroyed by scene code is skipped, not handed out. (A new copy may take
    // the destroyed one's memory, so the handle says which object it is, not the address.)
    pool->PoolObject(shot);
    engine::Ref<GameObject> destroyed(shot);
    engine::Destroy(shot);
    Step();
    EXPECT_FALSE(destroyed);
    GameObject* next = pool->GetObjectForType("Missile", false);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isPendingDestroy());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(next->name, "Missile");
}

TEST_F(ObjectPoolTest, TimedEffectsComeBackThroughThePoolReturn) {
    ObjectPool* pool = MakePool({"Explosion"}, {1});
    Step();
    GameObject* effect = pool->GetObjectForType("Explosion", true);
    ASSERT_NE(effect, nullptr);
    StepGameSeconds(0.9);
    EXPECT_TRUE(effect->activeSelf());
    StepGameSeconds(0.2);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(pool->freeCount("Explosion"), 1);

    // A pool that goes takes its return with it.
    engine::Destroy(&pool->gameObject());
    Step();
    EXPECT_FALSE(PoolReturn::installed());
    EXPECT_FALSE(ObjectPool::instance);
}

}  // namespace

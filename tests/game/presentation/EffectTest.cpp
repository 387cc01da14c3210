#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/Effect.h"
#include "engine/effects/ParticleSystem.h"

using engine::GameObject;

namespace {

// An effect template as a scene would build it: the effect on the root, particles and
// sounds on the root and its children.
struct EffectRecipe {
    bool autoDestroy = true;
    std::vector<float> particleSeconds;  // the first on the root, the rest on children
    std::vector<float> soundSeconds;     // on children
};

class EffectTest : public ::testing::Test {
protected:
    engine::EngineFixture fx;

    GameObject* Spawn(const EffectRecipe& recipe) {
        static int n = 0;
        std::string name = "TestEffect" + std::to_string(++n);
        engine::Prefabs::Register(name, [recipe](GameObject& root) {
            root.AddComponent<Effect>()->m_AutoDestroy = recipe.autoDestroy;
            for (size_t i = 0; i < recipe.particleSeconds.size(); ++i) {
                GameObject* holder = &root;
                if (i > 0) holder = root.scene().CreateGameObject("sparks", &root.transform());
                auto* p = holder->AddComponent<engine::ParticleSystem>();
                p->duration = recipe.particleSeconds[i];
                p->playOnAwake = false;  // the effect starts them
            }
            for (float seconds : recipe.soundSeconds) {
                GameObject* speaker = root.scene().CreateGameObject("boom", &root.transform());
                auto* s = speaker->AddComponent<engine::AudioSource>();
                s->setClip(engine::AudioClip::Create("boom", seconds));
            }
            // A speaker without a clip has no length to wait for.
            root.scene().CreateGameObject("silent", &root.transform())->AddComponent<engine::AudioSource>();
        });
        return engine::Prefabs::Instantiate(name);
    }

    // Game seconds until the object is gone (frames of 1/60 s), or -1 within `limit`.
    double SecondsUntilDestroyed(GameObject* o, double limit = 20) {
        engine::Ref<GameObject> ref(o);
        double start = engine::Time::timeAsDouble();
        while (ref && engine::Time::timeAsDouble() - start < limit) fx.Step();
        return ref ? -1 : engine::Time::timeAsDouble() - start;
    }
};

}  // namespace

TEST_F(EffectTest, TwoSecondParticlesWithAThreeAndAHalfSecondSoundAreDestroyedAfterThreeAndAHalfSeconds) {
    GameObject* effect = Spawn({.particleSeconds = {2.0f}, .soundSeconds = {3.5f}});
    engine::Ref<GameObject> ref(effect);
    EXPECT_FLOAT_EQ(effect->GetComponent<Effect>()->lifetime(), 3.5f);
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->isEmitting()) << "the effect starts its particles";

    fx.StepGameSeconds(3.45);
    EXPECT_TRUE(ref) << "still there after 3.45 s";
    fx.StepGameSeconds(0.05);
    fx.Step();  // destruction is carried out at the end of the frame it falls due in
    EXPECT_FALSE(ref) << "gone once 3.5 s have passed";
}

TEST_F(EffectTest, TheLongestParticleOrSoundDecides) {
    struct Case {
        EffectRecipe recipe;
        double seconds;
    };
    const std::vector<Case> cases = {
        {{.particleSeconds = {2.0f}, .soundSeconds = {3.5f}}, 3.5},
        {{.particleSeconds = {1.0f, 4.25f}, .soundSeconds = {}}, 4.25},       // a child's particles
        {{.particleSeconds = {}, .soundSeconds = {1.5f, 0.5f}}, 1.5},
        {{.particleSeconds = {5.0f}, .soundSeconds = {2.0f}}, 5.0},
        {{.particleSeconds = {}, .soundSeconds = {}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        GameObject* effect = Spawn(c.recipe);
        if (c.seconds == 0) {
            EXPECT_TRUE(effect->isPendingDestroy()) << "nothing to wait for: it goes at once";
        } else {
            EXPECT_FLOAT_EQ(effect->GetComponent<Effect>()->lifetime(), static_cast<float>(c.seconds));
        }
        EXPECT_NEAR(SecondsUntilDestroyed(effect), c.seconds, 1.5 / 60);
    }
}

TEST_F(EffectTest, WithoutAutoDestroyTheEffectStays) {
    GameObject* effect = Spawn({.autoDestroy = false, .particleSeconds = {2.0f}, .soundSeconds = {3.5f}});
    EXPECT_LT(SecondsUntilDestroyed(effect, 10), 0);
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->time() > 9) << "its particles were started all the same";
}

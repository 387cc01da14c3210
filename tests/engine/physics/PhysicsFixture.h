/*
 * Supplies the objects and measuring tools that the physics tests share. A box without a body is
 * the base for others: a trigger flags it and a crate adds a Rigidbody. ContactLog stores what the
 * callbacks bring while Steps runs, and the tests read it afterwards through count and first.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/EngineFixture.h"

namespace physics_test {

using namespace engine;

// Writes down every physics callback its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        std::string what;   // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
        std::string other;  // the other collider's object
        // Left empty for triggers, which report only a collider. For collisions it is a copy that
        // outlives the callback, though its object pointers are good only while those objects
        // exist.
        Collision collision;
    };
    // Kept in order of arrival. Growth may move the entries, so a pointer from first holds only
    // until the next callback.
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& other) override { entries.push_back({"TriggerEnter", other.gameObject().name, {}}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({"TriggerExit", other.gameObject().name, {}}); }
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({"CollisionEnter", c.collider->gameObject().name, c});
    }
    void OnCollisionExit(const Collision& c) override {
        entries.push_back({"CollisionExit", c.collider->gameObject().name, c});
    }

    int count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries) n += e.what == what;
        return n;
    }
    // Null when no such callback has come, so tests check count before they follow the pointer.
    const Entry* first(const std::string& what) const {
        for (const auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
};

// The helpers are public so that free functions such as Driver can build objects through the
// fixture.
class PhysicsTest : public ::testing::Test, public EngineFixture {
public:
    // A wide static floor whose top is at y = 0.
    GameObject* Floor(const std::string& name = "Floor") {
        GameObject* o = Create(name);
        o->transform().setPosition({0, -0.5f, 0});
        o->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        return o;
    }
    GameObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one()) {
        GameObject* o = Create(name);
        o->transform().setPosition(position);
        o->AddComponent<BoxCollider>()->setSize(size);
        return o;
    }
    GameObject* Trigger(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* o = StaticBox(name, position, size);
        o->GetComponent<BoxCollider>()->setIsTrigger(true);
        return o;
    }
    // A dynamic ball of radius 0.5.
    GameObject* Ball(const std::string& name, const Vector3& position, float mass = 1, bool gravity = true) {
        GameObject* o = Create(name);
        o->transform().setPosition(position);
        // The size is left at the collider's default, which is where the radius of 0.5 comes from.
        o->AddComponent<SphereCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->setMass(mass);
        body->setUseGravity(gravity);
        return o;
    }
    GameObject* Crate(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one()) {
        GameObject* o = StaticBox(name, position, size);
        o->AddComponent<Rigidbody>();
        return o;
    }
    // Fixed steps of 0.02 s: frames of exactly one step each.
    void Steps(int n) {
        // Steps(50) is therefore one second of simulated time.
        for (int i = 0; i < n; ++i) StepFrame(0.02);
    }
};

}  // namespace physics_test

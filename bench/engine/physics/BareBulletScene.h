#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace physics_bench {

// The driving scene built on Bullet by hand, as a game without our engine would: the
// yardstick for the engine's physics.
class BareBulletScene {
public:
    BareBulletScene();
    ~BareBulletScene();

    void Step();
    int steps() const { return steps_; }
    float meanVehicleSpeed() const;
    btDiscreteDynamicsWorld& world() { return *world_; }

private:
    void kick();

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays_;
    std::unique_ptr<btBvhTriangleMeshShape> trackShape_;
    btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball_{0.5f};
    std::unique_ptr<btBoxShape> hull_;
    std::unique_ptr<btCompoundShape> chassisShape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;  // track, loose bodies, chassis
    std::vector<btRigidBody*> loose_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
    std::vector<btTransform> poses_;  // what a game copies out for drawing
    int steps_ = 0;
};

}  // namespace physics_bench

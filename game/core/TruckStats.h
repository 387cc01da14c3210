#pragma once

struct PlayerCar;
namespace engine {
class GameObject;
}

// What a garage truck's four stats do on the road. `Speed` is the top speed in km/h,
// `Acceleration` the engine's pull, `Control` the tyres' grip and the steering lock, `N2O` the
// push of a nitro boost; the starting truck's 20, 55 and 50 are the vehicle kit's standard
// truck (1150 N m, a 34 degree lock, the standard boost). Every upgrade raises all four by a
// tenth, so an upgraded truck is faster, quicker off the line, holds the road better and
// boosts harder.
class TruckStats {
public:
    static float TopSpeedKmh(float speed);
    static float EngineTorque(float acceleration);   // N m at the flywheel
    static float TyreGrip(float control);
    static float SteerDegrees(float control);         // full lock of the front wheels
    static float NitroPower(float n2o);               // the boost's push, a share of the truck's weight

    // Gives the truck the saved stats of its garage entry (a truck without a car controller
    // is left alone).
    static void Apply(engine::GameObject& truck, const PlayerCar& stats);
};

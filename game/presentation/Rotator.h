#pragma once
#include "engine/core/Component.h"

// Swings its object about its local forward axis, between -_Angle and +_Angle degrees, like
// a hanging sign in the wind.
class Rotator : public engine::Component {
public:
    float _Angle = 0;   // degrees: how far it swings each way
    float _Period = 0;  // time scale of the swing (a full swing takes 2 * pi * _Period seconds)
    float _Time = 0;    // seconds swung so far

    void Update() override;
};

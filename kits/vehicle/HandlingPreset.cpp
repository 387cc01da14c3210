/*
 * Turns a behaviour choice into a full set of handling values with a single switch, keeping no
 * state between calls. From Simulator through Racing and SemiArcade to Fun, grip and aids rise
 * while roll influence and steering falloff shrink; Drift stands apart with less grip at the rear
 * than at the front. Custom hands back the caller's own values.
 */
#include "kits/vehicle/HandlingPreset.h"

namespace vehicle {

HandlingSettings HandlingSettings::Preset(BehaviorType type, const HandlingSettings& custom) {
    // Each built-in case assigns every field, so the struct's defaults don't show through; a field
    // added later keeps its default in all five until it is set here.
    HandlingSettings s;
    switch (type) {
        case BehaviorType::Simulator:
            // Real tyres, few aids: the truck slides if driven like a car.
            s.frontGrip = 1.0f; s.rearGrip = 1.0f; s.steerHelper = 0.05f; s.tractionControl = 0.2f;
            s.abs = true; s.stability = 0.15f; s.counterSteer = 0; s.rollInfluence = 0.3f;
            s.downforce = 1.0f; s.antiRoll = 1.0f; s.steerSpeedFalloff = 0.7f; s.handbrakeRearGrip = 0.45f;
            s.selfRighting = 0;
            break;
        case BehaviorType::Racing:
            s.frontGrip = 1.15f; s.rearGrip = 1.15f; s.steerHelper = 0.25f; s.tractionControl = 0.5f;
            s.abs = true; s.stability = 0.35f; s.counterSteer = 0.1f; s.rollInfluence = 0.15f;
            s.downforce = 1.5f; s.antiRoll = 1.3f; s.steerSpeedFalloff = 0.6f; s.handbrakeRearGrip = 0.5f;
            s.selfRighting = 0.2f;
            break;
        case BehaviorType::SemiArcade:
            s.frontGrip = 1.25f; s.rearGrip = 1.25f; s.steerHelper = 0.45f; s.tractionControl = 0.7f;
            s.abs = true; s.stability = 0.5f; s.counterSteer = 0.2f; s.rollInfluence = 0.1f;
            s.downforce = 1.8f; s.antiRoll = 1.5f; s.steerSpeedFalloff = 0.55f; s.handbrakeRearGrip = 0.55f;
            s.selfRighting = 0.4f;
            break;
        case BehaviorType::Drift:
            // The rear lets go easily and the steering helps to hold the angle.
            s.frontGrip = 1.1f; s.rearGrip = 0.8f; s.steerHelper = 0.1f; s.tractionControl = 0.0f;
            // Stability is the lowest of the five and counterSteer the highest, so a slide is
            // damped little and held by added steering instead.
            s.abs = true; s.stability = 0.1f; s.counterSteer = 0.5f; s.rollInfluence = 0.15f;
            s.downforce = 1.2f; s.antiRoll = 1.3f; s.steerSpeedFalloff = 0.4f; s.handbrakeRearGrip = 0.3f;
            s.selfRighting = 0.3f;
            break;
        case BehaviorType::Fun:
            // Forgiving: lots of grip, strong aids, hard to roll over.
            s.frontGrip = 1.4f; s.rearGrip = 1.4f; s.steerHelper = 0.6f; s.tractionControl = 0.8f;
            s.abs = true; s.stability = 0.6f; s.counterSteer = 0.3f; s.rollInfluence = 0.05f;
            s.downforce = 2.2f; s.antiRoll = 1.8f; s.steerSpeedFalloff = 0.5f; s.handbrakeRearGrip = 0.6f;
            s.selfRighting = 0.7f;
            break;
        case BehaviorType::Custom:
        // A number outside the enum, such as 9 cast to the type, also gets the custom values.
        default:
            return custom;
    }
    return s;
}

}  // namespace vehicle

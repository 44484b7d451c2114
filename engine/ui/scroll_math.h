#pragma once
// The arithmetic of scroll views: the exponential spring, momentum decay and the rubber band at the ends.

namespace engine::ui {

// One step of the spring: value moves towards target by the fraction 1 - exp(-strength * dt).
float springStep(float value, float target, float strength, float dt);

// How far content must move back to sit inside its bounds along one axis. `contentMin/Max` are the
// content's extent and `viewMin/Max` the view's, both in the view's space. Content smaller than the view
// aligns its start (top or left, `startAtMax` for top) with the view's start.
float overshoot(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax);

// Velocity after dt seconds of friction (the fraction `dampenPerSecond` of it is lost every second).
float dampen(float velocity, float dampenPerSecond, float dt);

}  // namespace engine::ui

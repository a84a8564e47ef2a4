#pragma once
// The game's one normally distributed draw (appendage genes, simulated skill errors, alien
// awards). Every other random draw comes straight from the engine's uniform generator.

class RandomNumber {
public:
    // Box–Muller (sine branch): consumes exactly two uniform draws of the engine's shared stream
    // and is not clamped; callers that need bounds clamp the result themselves.
    static float RandomGaussian(float mean, float standardDeviation);
};

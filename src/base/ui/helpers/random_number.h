#pragma once
// The game's one normally distributed draw (appendage genes, simulated skill errors, alien
// awards). Every other random draw comes straight from the engine's uniform generator.

class RandomNumber {
public:
    // Box–Muller (sine branch): consumes exactly two uniform draws of the engine's shared stream
    // and is not clamped; callers that need bounds clamp the result themselves.
    static float RandomGaussian(float mean, float standardDeviation);
    // The draw for two given uniforms u1, u2 in [0, 1): mean + standardDeviation ×
    // √(−2 ln(1 − u1)) × sin(2π (1 − u2)). RandomGaussian takes u1, then u2, from the stream.
    static float GaussianFromUniforms(float u1, float u2, float mean, float standardDeviation);
};

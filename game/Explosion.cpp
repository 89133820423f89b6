// The explosion of a destroyed ship: 100 particles flung out from where it died, carried along
// with the ship's own velocity. Five random draws per particle, in a fixed order.
#include "game/Game.h"

#include <cmath>
#include <numbers>

#include "engine/extra/ParticleEngine.h"

void TGame::SpawnExplosion(TVector2f position, TVector2f velocity) {
    for (int i = 0; i < 100; ++i) {
        // One statement per draw: argument evaluation order would not keep them in order.
        const double a = 2 * std::numbers::pi * RandomReal();
        const double v = RandomReal();
        const auto red = static_cast<float>(0.5 + 0.5 * RandomReal());
        const auto green = static_cast<float>(0.5 + 0.5 * RandomReal());
        TParticle& p = ParticleEngine->AddParticle(0, red, green, 0.2f, 0.3f, position.x, 0, position.y);
        const double up = (RandomReal() - 0.5) * v;
        p.Velocity = TVector3f{static_cast<float>(v * std::cos(a) + velocity.x), static_cast<float>(up),
                               static_cast<float>(v * std::sin(a) + velocity.y)};
    }
}

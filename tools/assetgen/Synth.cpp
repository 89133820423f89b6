// Additive and FM synthesis of the music's instruments.
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/types/qxTypes.h"

namespace assetgen {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double LoopSeconds = 2.0;

// Scales to a peak of peak * full scale and converts.
std::vector<int16_t> ToPcm(const std::vector<double>& x, double peak) {
    double m = 1e-9;
    for (double v : x)
        m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(x[i] / m * peak * 32767));
    return out;
}

// A looping sample: wave(t) must repeat every LoopSeconds; the attack of the given
// length fades in along the same wave, so the loop starts where the attack ends.
// extra(t) is added on top during the attack (a pluck), and must have died out by then.
TS3MSample Looped(const char* name, double attack, uint8_t volume, const std::function<double(double)>& wave,
                  const std::function<double(double)>& extra = nullptr) {
    const int a = static_cast<int>(attack * SynthRate);
    const int loop = static_cast<int>(LoopSeconds * SynthRate);
    std::vector<double> x(static_cast<size_t>(a + loop));
    for (int i = 0; i < a + loop; ++i) {
        double t = static_cast<double>(i) / SynthRate;
        double env = i < a ? 0.5 - 0.5 * std::cos(3.141592653589793 * i / a) : 1.0;
        x[i] = wave(t) * env + (extra && i < a ? extra(t) : 0.0);
    }
    TS3MSample s;
    s.Name = name;
    s.Data = ToPcm(x, 0.9);
    s.Loop = true;
    s.LoopStart = static_cast<uint32_t>(a);
    s.LoopEnd = static_cast<uint32_t>(a + loop);
    s.Volume = volume;
    s.C2Speed = SynthRate;
    return s;
}

TS3MSample OneShot(const char* name, double seconds, uint8_t volume, double peak,
                   const std::function<double(double, int)>& f) {
    const int n = static_cast<int>(seconds * SynthRate);
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = f(static_cast<double>(i) / SynthRate, i);
    // The last few milliseconds fade to silence so the sample ends without a step.
    const int tail = SynthRate / 100;
    for (int i = std::max(0, n - tail); i < n; ++i)
        x[i] *= static_cast<double>(n - i) / tail;
    TS3MSample s;
    s.Name = name;
    s.Data = ToPcm(x, peak);
    s.Volume = volume;
    s.C2Speed = SynthRate;
    return s;
}

// Band-limited saw at f Hz with a gentle low-pass tilt.
double SoftSaw(double f, double t, double tilt) {
    double sum = 0;
    for (int h = 1; h * f < 9000; ++h)
        sum += std::sin(TwoPi * h * f * t) / h * std::exp(-h / tilt);
    return sum;
}

} // namespace

TS3MSample SynthPad() {
    return Looped("Pad", 0.6, 48, [](double t) {
        // Three saws 0.5 Hz apart beat slowly against each other; a sub sine adds body.
        double breathe = 1.0 + 0.12 * std::sin(TwoPi * 0.5 * t);
        return (SoftSaw(261.0, t, 5) + SoftSaw(261.5, t, 7) + SoftSaw(262.0, t, 5)) * breathe +
               0.5 * std::sin(TwoPi * 131.0 * t);
    });
}

TS3MSample SynthGlass() {
    return Looped("Glass", 0.8, 40, [](double t) {
        double sum = 0;
        for (int h = 1; h <= 9; h += 2) {
            double f = 523.5 * h;
            sum += (std::sin(TwoPi * f * t) + 0.7 * std::sin(TwoPi * (f + 1.0) * t)) / (h * h);
        }
        return sum * (1.0 + 0.2 * std::sin(TwoPi * 1.5 * t));
    });
}

TS3MSample SynthBass() {
    return Looped(
        "Bass", 0.25, 56,
        [](double t) {
            return std::sin(TwoPi * 65.5 * t) + 0.25 * std::sin(TwoPi * 131.0 * t) +
                   0.06 * std::sin(TwoPi * 196.5 * t);
        },
        [](double t) {
            return 0.35 * std::sin(TwoPi * 196.5 * t) * std::exp(-t * 40) * std::min(1.0, t * 400) *
                   (0.5 + 0.5 * std::cos(3.141592653589793 * std::min(1.0, t / 0.25)));
        });
}

TS3MSample SynthKick() {
    return OneShot("Kick", 0.5, 50, 0.9, [](double t, int) {
        double phase = TwoPi * (45 * t + (110 - 45) / 18.0 * (1 - std::exp(-t * 18)));
        return std::sin(phase) * std::exp(-t * 7) * std::min(1.0, t * 800);
    });
}

TS3MSample SynthShaker() {
    RandSeed(4242);
    std::vector<double> noise(static_cast<size_t>(SynthRate));
    for (double& v : noise)
        v = RandomReal() * 2 - 1;
    // A one-pole high-pass over the noise keeps the hiss and drops the rumble.
    double prev = 0, out = 0;
    std::vector<double> hp(noise.size());
    for (size_t i = 0; i < noise.size(); ++i) {
        out = 0.7 * (out + noise[i] - prev);
        prev = noise[i];
        hp[i] = out;
    }
    return OneShot("Shaker", 0.12, 30, 0.6, [hp](double t, int i) {
        double env = std::min(1.0, t * 200) * std::exp(-t * 38);
        return hp[static_cast<size_t>(i)] * env;
    });
}

TS3MSample SynthRim() {
    return OneShot("Rim", 0.15, 34, 0.7, [](double t, int) {
        double env = std::min(1.0, t * 2000) * std::exp(-t * 45);
        return (std::sin(TwoPi * 820 * t) + 0.5 * std::sin(TwoPi * 1930 * t) * std::exp(-t * 40)) * env;
    });
}

TS3MSample SynthLead() {
    return Looped("Lead", 0.12, 44, [](double t) {
        double vib = 0.0025 * 523.5 / 5.0 * std::sin(TwoPi * 5.0 * t); // about 4 cents
        double ph = TwoPi * 523.5 * t + TwoPi * vib;
        return std::sin(ph) + 0.18 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
    });
}

TS3MSample SynthBell() {
    return OneShot("Bell", 2.4, 40, 0.85, [](double t, int) {
        double index = 2.2 * std::exp(-t * 2.5);
        double mod = std::sin(TwoPi * 523.5 * 3.5 * t) * index;
        double onset = std::min(1.0, t * 300);
        return std::sin(TwoPi * 523.5 * t + mod) * onset * std::exp(-t * 1.6) +
               0.3 * std::sin(TwoPi * 1047 * t) * std::exp(-t * 3) * onset;
    });
}

} // namespace assetgen

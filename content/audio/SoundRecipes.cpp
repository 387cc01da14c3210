/*
 * Computes the game's sounds from sines, repeatable noise and small filters, as vectors of float
 * samples at the rate asked for. Looping sounds go through seamlessLoop and are then scaled to a
 * peak; the others go through oneShot, which also fades their ends. The filters carry state from
 * sample to sample, so samples must be made in order, with one call per filter for each. Because
 * of the final scaling, the weights inside a recipe set the balance between its parts, not the
 * loudness.
 */
#include "content/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

constexpr double kTau = 6.283185307179586;

// Repeatable white noise -1..1 for a sample index and a seed: the same sound every run.
float noise(std::uint64_t index, std::uint64_t seed) {
    // The + 1 keeps index 0 with seed 0 from giving zero, which the mixing steps below would leave
    // at zero.
    std::uint64_t x = (index + 1) * 0x9E3779B97F4A7C15ull ^ seed * 0xD1B54A32D192ED03ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    // The low 24 bits, 0 to 16777215, divided by 8388607 and lowered by 1, span -1 to about 1.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

// One-pole low-pass: smooths away what lies above `cutoff` Hz.
struct LowPass {
    // `a` is the share of the gap to the input closed per sample: a 180 Hz cutoff at 48000 gives
    // about 0.023. `y` is the last output.
    float a = 1, y = 0;
    LowPass(float cutoff, int rate) : a(1.0f - static_cast<float>(std::exp(-kTau * cutoff / rate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

// Band-pass (a two-pole resonator): keeps what lies around `centre` Hz.
struct BandPass {
    // x1, x2 and y1, y2 are the last two inputs and outputs, newest first.
    float b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float centre, float q, int rate) { tune(centre, q, rate); }
    // Replaces the coefficients but keeps the history, so a sweep can retune on each sample
    // without restarting the filter. A higher `q` narrows the band; the gain at the centre stays
    // 1.
    void tune(float centre, float q, int rate) {
        const double w = kTau * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = static_cast<float>(alpha / a0);
        a1 = static_cast<float>(-2 * std::cos(w) / a0);
        a2 = static_cast<float>((1 - alpha) / a0);
    }
    float operator()(float x) {
        float y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::vector<float> silence(float seconds, int rate) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f);
}

float seconds(size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// Short fades at both ends, so a one-shot neither clicks on nor off.
void fadeEdges(std::vector<float>& s, int rate) {
    // At 48000 these are 48 samples (1 ms) in and 480 (10 ms) out. The loops also stop at the
    // buffer's size, so a very short sound stays within bounds.
    const size_t in = static_cast<size_t>(rate / 1000), out = static_cast<size_t>(rate / 100);
    for (size_t i = 0; i < s.size() && i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < s.size() && i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void normalize(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (top > 0)
        for (float& v : s) v *= peak / top;
}

// A loop without a seam: the filters run through the pattern twice and the second pass is
// kept, so they start it in the state they end it in. `source(i)` must repeat every `length`.
template <class Source, class Filter>
std::vector<float> seamlessLoop(size_t length, Source source, Filter filter) {
    std::vector<float> out(length);
    for (size_t i = 0; i < 2 * length; ++i) {
        // The filter must run in the first pass too, though its output is dropped: that pass is
        // what settles its state.
        float v = filter(source(i % length));
        if (i >= length) out[i - length] = v;
    }
    return out;
}

// A one-shot of `length` seconds: `sample(i, t)` for each sample (t in seconds), then brought
// to `peak` and faded at both ends.
template <class Sample>
std::vector<float> oneShot(float length, int rate, float peak, Sample sample) {
    std::vector<float> s = silence(length, rate);
    for (size_t i = 0; i < s.size(); ++i) s[i] = sample(i, seconds(i, rate));
    // Scaling comes before fading, so a loudest sample lying within a fade ends up below `peak`.
    normalize(s, peak);
    fadeEdges(s, rate);
    return s;
}

// A decaying sine, the heart of bells, beeps and thumps.
float ping(float t, float hz, float decay) { return static_cast<float>(std::sin(kTau * hz * t) * std::exp(-decay * t)); }

}  // namespace

float SoundRecipes::LoopSeconds(float firingHz, float loopSeconds, int rate) {
    // Rounding to whole samples shifts the pitch slightly: 58 Hz at 48000 gives 828 samples, so
    // about 57.97 Hz.
    const long period = std::lround(rate / firingHz);
    // At least one stroke, so a very short request still yields a loop.
    const long strokes = std::max(1L, std::lround(loopSeconds * firingHz));
    return static_cast<float>(period * strokes) / static_cast<float>(rate);
}

std::vector<float> SoundRecipes::DieselLoop(float firingHz, float loopSeconds, int rate) {
    const auto period = static_cast<size_t>(std::lround(rate / firingHz));
    // Equals period times strokes again; rounding removes the float error of going through
    // seconds. A length that cut a stroke short would break the loop's rhythm at the seam.
    const auto length = static_cast<size_t>(std::lround(LoopSeconds(firingHz, loopSeconds, rate) * static_cast<float>(rate)));
    // Gives each engine layer its own noise; the offsets 7 and 3 below separate stroke strength
    // and grit from the knock.
    const std::uint64_t seed = static_cast<std::uint64_t>(firingHz * 100);
    // Each stroke: a hard pressure pulse (the low growl), a knock of injected fuel (the
    // diesel's clatter) and some mechanical noise; strokes differ a little, as cylinders do.
    auto stroke = [=](size_t i) {
        // Place within the stroke, and the stroke's number: with a period of 1412, sample 3000 is
        // place 176 of stroke 2.
        const size_t n = i % period, which = i / period;
        const float t = seconds(n, rate);
        // Indexed by stroke, so it holds for a whole stroke, between about 0.7 and 1.
        const float strength = 0.85f + 0.15f * noise(which, seed + 7);
        // Rises over the first 2% of the stroke, then decays to about 4% by its end. Both follow t
        // * firingHz, so the shape scales with the revs, while the knock below fades at the same
        // speed in every layer.
        const float pulse = static_cast<float>(std::exp(-t * firingHz * 3.2f)) * (t * firingHz < 0.02f ? t * firingHz / 0.02f : 1.0f);
        const float knock = noise(i, seed) * static_cast<float>(std::exp(-t * 700.0f));
        const float grit = noise(i, seed + 3) * 0.12f;
        return strength * (pulse + 0.35f * knock) + grit;
    };
    // Both cutoffs follow the firing rate: at 34 Hz, 306 Hz for the body and 17 Hz for the slow
    // offset.
    LowPass warm(firingHz * 9, rate), rumble(firingHz * 0.5f, rate);
    BandPass clatter(2400, 1.2f, rate);
    auto chain = [&](float x) {
        float body = warm(x);
        float dc = rumble(body);  // what the pulses add up to, taken out again
        return (body - dc) + 0.6f * clatter(x);
    };
    std::vector<float> out = seamlessLoop(length, stroke, chain);
    normalize(out, 0.3f);  // several trucks at once, and room above them for shots and blasts
    return out;
}

std::vector<float> SoundRecipes::GearShift(int rate) {
    BandPass air(3500, 0.8f, rate);
    return oneShot(kGearShiftSeconds, rate, 0.6f, [&](size_t i, float t) {
        const float clunk = ping(t, 95, 30) + 0.5f * ping(t, 240, 45);
        // Before 0.05 s the filter is fed zeros, so it is still at rest when the hiss comes in.
        const float hiss = t > 0.05f ? air(noise(i, 11)) * static_cast<float>(std::exp(-(t - 0.05f) * 14)) : air(0);
        return clunk + 1.6f * hiss;
    });
}

std::vector<float> SoundRecipes::TyreSqueal(int rate) {
    const auto length = static_cast<size_t>(std::lround(kTyreSquealSeconds * static_cast<float>(rate)));
    // A whistle that wavers (whole wobbles in the loop, so the phase meets itself) over a band
    // of rubbery noise.
    auto source = [=](size_t i) {
        const double t = static_cast<double>(i) / rate;
        // Phase in cycles. Its slope is 1100 + 35 sin(kTau * 6 * t), so the pitch wavers between
        // 1065 and 1135 Hz six times a second. The 1100, 6 and 9 Hz parts together close the loop
        // when it lasts a whole number of seconds.
        const double phase = 1100 * t + 35.0 * (1 - std::cos(kTau * 6 * t)) / (kTau * 6);
        const float whistle = static_cast<float>(std::sin(kTau * phase)) * 0.35f;
        const float grain = noise(i, 21) * (0.75f + 0.25f * static_cast<float>(std::sin(kTau * 9 * t)));
        return whistle + grain;
    };
    BandPass rubber(1600, 2.5f, rate);
    LowPass soften(4000, rate);
    std::vector<float> out = seamlessLoop(length, source, [&](float x) { return soften(0.5f * x + rubber(x)); });
    normalize(out, 0.35f);
    return out;
}

std::vector<float> SoundRecipes::MachineGunShot(int rate) {
    LowPass body(1800, rate);
    return oneShot(kMachineGunSeconds, rate, 0.95f, [&](size_t i, float t) {
        const float crack = noise(i, 31) * static_cast<float>(std::exp(-t * 60));
        // The unfiltered crack is damped a second time, so its sharp edge goes in a few
        // milliseconds while the low-passed part and the 130 Hz thump carry on.
        return body(crack) * 1.4f + 0.6f * crack * static_cast<float>(std::exp(-t * 200)) + 0.8f * ping(t, 130, 35);
    });
}

std::vector<float> SoundRecipes::MissileLaunch(int rate) {
    BandPass whoosh(400, 1.0f, rate);
    return oneShot(kMissileLaunchSeconds, rate, 0.8f, [&](size_t i, float t) {
        // Sweeps the band from 400 Hz up to 3000 Hz over the length of the sound.
        whoosh.tune(400 + 2600 * std::min(t / kMissileLaunchSeconds, 1.0f), 1.0f, rate);
        const float swell = std::min(t / 0.08f, 1.0f) * static_cast<float>(std::exp(-t * 2.5f));
        return 1.2f * ping(t, 70, 12) + 2.5f * whoosh(noise(i, 41)) * swell;
    });
}

std::vector<float> SoundRecipes::MissileFlight(int rate) {
    const auto length = static_cast<size_t>(std::lround(kMissileFlightSeconds * static_cast<float>(rate)));
    auto source = [=](size_t i) {
        const double t = static_cast<double>(i) / rate;
        // The level flutters between 0.7 and 1; the loop has to hold whole cycles of the 23 Hz
        // flutter for it to join up.
        return noise(i, 51) * (0.85f + 0.15f * static_cast<float>(std::sin(kTau * 23 * t)));
    };
    LowPass roar(900, rate);
    BandPass hiss(2800, 1.5f, rate);
    std::vector<float> out = seamlessLoop(length, source, [&](float x) { return 2.0f * roar(x) + 0.4f * hiss(x); });
    normalize(out, 0.5f);
    return out;
}

std::vector<float> SoundRecipes::Explosion(int rate) {
    LowPass boom(180, rate), debris(1200, rate);
    return oneShot(kExplosionSeconds, rate, 0.9f, [&](size_t i, float t) {
        const float attack = std::min(t / 0.004f, 1.0f);
        const float roll = static_cast<float>(std::exp(-t * 2.2f));
        // i / 300 is a whole-number division, so the gate holds for 300 samples (6.25 ms at
        // 48000). Above 0.6 means open about one time in five, which makes separate bursts.
        const float crackle = noise(i, 61) * (noise(i / 300, 62) > 0.6f ? 1.0f : 0.0f) * static_cast<float>(std::exp(-t * 3));
        return attack * (4.0f * boom(noise(i, 63)) * roll + 1.5f * ping(t, 48, 4) * roll + 0.8f * debris(noise(i, 64)) *
                         static_cast<float>(std::exp(-t * 7)) + 0.3f * crackle);
    });
}

std::vector<float> SoundRecipes::Hit(int rate) {
    return oneShot(kHitSeconds, rate, 0.7f, [&](size_t i, float t) {
        // steel rings at frequencies that are no multiples of each other
        return ping(t, 540, 22) + 0.7f * ping(t, 1390, 30) + 0.5f * ping(t, 2470, 40) +
               0.8f * noise(i, 71) * static_cast<float>(std::exp(-t * 250));
    });
}

std::vector<float> SoundRecipes::CoinPickup(int rate) {
    return oneShot(kCoinPickupSeconds, rate, 0.6f, [&](size_t, float t) {
        // The notes overlap from 0.07 to 0.08 s. The first is cut after 79.04 cycles, close to a
        // zero of the sine, so the step is small.
        const float first = t < 0.08f ? ping(t, 988, 8) : 0.0f;
        const float second = t >= 0.07f ? ping(t - 0.07f, 1319, 9) + 0.3f * ping(t - 0.07f, 2638, 14) : 0.0f;
        return first + second;
    });
}

std::vector<float> SoundRecipes::MissilePickup(int rate) {
    const float notes[3] = {523, 784, 1047};
    return oneShot(kMissilePickupSeconds, rate, 0.6f, [&](size_t i, float t) {
        float v = 0.6f * noise(i, 81) * static_cast<float>(std::exp(-t * 300));  // the click of a loaded rack
        for (int n = 0; n < 3; ++n) {
            // Time since this note began: they start at 0, 0.06 and 0.12 s. Negative times are
            // skipped, since ping's decay would grow there instead of fading.
            const float at = t - 0.06f * static_cast<float>(n);
            if (at >= 0) v += ping(at, notes[n], 10) + 0.4f * ping(at, notes[n] * 2.76f, 18);
        }
        return v;
    });
}

std::vector<float> SoundRecipes::Nitro(int rate) {
    BandPass rush(600, 0.9f, rate);
    LowPass thump(120, rate);
    return oneShot(kNitroSeconds, rate, 0.75f, [&](size_t i, float t) {
        // Climbs from 600 to 3600 Hz in the first 0.4 s and stays there.
        rush.tune(600 + 3000 * std::min(t / 0.4f, 1.0f), 0.9f, rate);
        const float swell = std::min(t / 0.05f, 1.0f) * static_cast<float>(std::exp(-t * 1.6f));
        return 3.0f * rush(noise(i, 91)) * swell + 2.0f * thump(noise(i, 92)) * static_cast<float>(std::exp(-t * 5));
    });
}

std::vector<float> SoundRecipes::CountdownBeep(int rate) {
    return oneShot(kCountdownBeepSeconds, rate, 0.6f, [&](size_t, float t) {
        // Full level for 0.2 s, then a quick fall that starts from 1, so the envelope has no jump.
        const float hold = t < 0.2f ? 1.0f : static_cast<float>(std::exp(-(t - 0.2f) * 40));
        return hold * static_cast<float>(std::sin(kTau * 660 * t) + 0.2 * std::sin(kTau * 1320 * t));
    });
}

std::vector<float> SoundRecipes::CountdownGo(int rate) {
    return oneShot(kCountdownGoSeconds, rate, 0.65f, [&](size_t, float t) {
        // Held longer and released more slowly than the beep, and pitched an octave above it.
        const float hold = t < 0.45f ? 1.0f : static_cast<float>(std::exp(-(t - 0.45f) * 18));
        return hold * static_cast<float>(std::sin(kTau * 1320 * t) + 0.3 * std::sin(kTau * 1980 * t));
    });
}

std::vector<float> SoundRecipes::MenuClick(int rate) {
    BandPass tick(2200, 3.0f, rate);
    return oneShot(kMenuClickSeconds, rate, 0.5f, [&](size_t i, float t) {
        // The noise burst falls to a hundredth in about 38 ms, and the 1800 Hz ping gives the
        // click some pitch.
        return 3.0f * tick(noise(i, 101)) * static_cast<float>(std::exp(-t * 120)) + 0.5f * ping(t, 1800, 90);
    });
}

std::vector<float> SoundRecipes::CoinTick(int rate) {
    return oneShot(kCoinTickSeconds, rate, 0.45f, [&](size_t, float t) {
        // The upper tone decays faster, so the tick starts bright and ends on 3100 Hz.
        return ping(t, 3100, 90) + 0.4f * ping(t, 4650, 120);
    });
}

}  // namespace content

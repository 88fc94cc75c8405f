/*
 * Runs a particle effect on the CPU, from emission to the squares that get drawn. Attaching
 * registers the system with the render system, and Play rewinds the cycle. Simulate then ages and
 * moves live particles, spawns new ones and applies the stop action, and CollectBillboards turns
 * the survivors into world-space billboards. Particles are stored in world or local space
 * according to worldSpace, so spawning, gravity and drawing must agree on that flag.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr std::uint32_t kFirstSeed = 0x5EED;
std::uint32_t g_particleSeed = kFirstSeed;
}  // namespace

void ParticleSystem::ResetSeeds() { g_particleSeed = kFirstSeed; }

// Keys must be in ascending time order, since the first key at or after t ends the search. Outside
// the keys the end colours hold. With keys at 0, 0.2 and 1, t = 0.6 blends the last two by 0.4 /
// 0.8 = 0.5.
Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

void ParticleSystem::OnEnable() {
    // As the engine the game was made for: a system set to play on awake plays whenever its
    // object becomes active, so pooled effects play again each time they are taken.
    if (playOnAwake) Play();
}

void ParticleSystem::OnAttached() {
    rng_.Seed(g_particleSeed++);
    RenderSystem::Get().Register(this);
}

void ParticleSystem::OnDetached() {
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

// Live particles from an earlier run stay; only the cycle is rewound. Clearing finished_ lets the
// stop action run again.
void ParticleSystem::Play() {
    everPlayed_ = true;
    playing_ = true;
    emitting_ = true;
    finished_ = false;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    // Particles over the cap are dropped, not postponed: Simulate counts them as emitted all the
    // same.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 dir, pos;
        switch (shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                // Uniform direction on the sphere from two uniform numbers.
                const float z = rng_.Range(-1.0f, 1.0f), a = rng_.Range(0.0f, 2.0f * Mathf::PI);
                const float r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = Vector3(r * std::cos(a), z, r * std::sin(a));
                if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
                pos = dir * (shapeRadius * rng_.value());
                break;
            }
            case ParticleShape::Cone: {
                const float a = rng_.Range(0.0f, 2.0f * Mathf::PI);
                // The square root spreads starts evenly over the disc: k is below 0.5 for a
                // quarter of the draws, matching a quarter of the area.
                const float k = std::sqrt(rng_.value());
                const Vector3 radial(std::cos(a) * k, std::sin(a) * k, 0);
                pos = radial * shapeRadius;
                const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                // radial has length k, so a rim particle leaves at the full shapeAngle and a
                // central one straight ahead; at 25 degrees, k = 0.5 gives about 13.
                dir = (Vector3::forward() + radial * spread).normalized();
                break;
            }
        }
        p.velocity = dir * startSpeed.Sample(rng_);
        p.position = pos;
        if (worldSpace) {
            p.position = origin + rot * pos;
            p.velocity = rot * p.velocity;
        }
        // The floor keeps age / lifetime in CollectBillboards from dividing by zero.
        p.lifetime = std::max(1e-3f, startLifetime.Sample(rng_));
        p.size = startSize.Sample(rng_);
        p.rotation = startRotation.Sample(rng_);
        p.angularVelocity = angularVelocity.Sample(rng_);
        p.startColor = startColorPalette.empty()
                           ? Color::Lerp(startColorA, startColorB, rng_.value())
                           : startColorPalette[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(startColorPalette.size())))];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive.
    const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    // Local-space velocities turn with the object, so gravity is rotated into its frame to keep
    // pulling down in the world.
    const Vector3 localGravity = worldSpace ? gravity : Quaternion::Inverse(transform()->rotation()) * gravity;
    // Clamped at zero so that a long step cannot reverse the motion: drag 20 with dt 0.1 would
    // give -1.
    const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + localGravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (emitting_) {
        float remaining = dt;
        while (emitting_) {
            // Cuts the step at the end of the cycle. With duration 1, time_ 0.9 and dt 0.3, the
            // first pass covers 0.1, and a looping system wraps and spends the other 0.2.
            const float step = std::min(remaining, std::max(0.0f, duration - time_));
            // Bursts due within [time_, time_ + step].
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_ + step + 1e-6f) {
                Spawn(bursts[nextBurst_].count);
                // Bursts must be sorted by time: an earlier one listed after a later one waits for
                // it.
                ++nextBurst_;
            }
            // The fraction carries over between frames: rate 10 at 60 frames a second adds 0.167 a
            // frame, so about every sixth frame spawns one.
            emitCarry_ += rateOverTime * step;
            const int n = static_cast<int>(emitCarry_);
            if (n > 0) {
                Spawn(n);
                emitCarry_ -= static_cast<float>(n);
            }
            time_ += step;
            remaining -= step;
            if (time_ >= duration - 1e-6f) {
                if (loop) {
                    time_ = 0;
                    nextBurst_ = 0;
                    // A zero duration never uses up remaining, so without this break the loop
                    // would not end.
                    if (remaining <= 1e-6f || duration <= 0) break;
                    continue;
                }
                emitting_ = false;
                time_ = duration;
            }
            break;
        }
    }

    // Also reached after Stop once the last particle dies, so the stop action runs then too; a
    // system that was never played, only fed by Emit, skips it.
    if (everPlayed_ && !emitting_ && particles_.empty() && !finished_) Finish();
}

void ParticleSystem::Finish() {
    playing_ = false;
    finished_ = true;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleStopAction::Destroy: Object::Destroy(gameObject()); break;
    }
}

void ParticleSystem::CollectBillboards(ParticleDraw& out) const {
    out.system = this;
    out.texture = texture.get();
    out.additive = additive;
    out.sortingOrder = sortingOrder;
    const Matrix4x4 toWorld = worldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    const bool hasGradient = !colorOverLifetime.keys.empty();
    for (const Particle& p : particles_) {
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        Color c = p.startColor;
        if (hasGradient) c = c * colorOverLifetime.Evaluate(life);
        Billboard b;
        b.position = worldSpace ? p.position : toWorld.MultiplyPoint3x4(p.position);
        b.size = p.size * Mathf::LerpUnclamped(1.0f, sizeAtEnd, life);
        b.rotation = p.rotation;
        b.color = c;
        out.particles.push_back(b);
    }
}

}  // namespace engine

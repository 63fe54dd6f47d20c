/*
 * Simulates short-lived sparks in the object's local space and turns them into camera-facing
 * stars. Play resets the clocks and the random sequence, Simulate ages and moves the living
 * particles before it emits new ones, and AppendMeshes builds one mesh from whatever is alive.
 * Bursts and steady emission can run together, and both go through Emit, which enforces the
 * particle limit. Stopping ends only the emission, so Simulate must keep running for the remaining
 * particles to die out.
 */
#include "platform/scene3d/ParticleSystem.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Billboard.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSettings ParticleSettings::Fireworks()
{
    return { .burstCount = 70,
             .burstIntervalSeconds = 0.45f,
             .spawnRadius = 0.35f,
             .lifetimeSeconds = 1.3f,
             .speed = 0.45f,
             .speedJitter = 0.25f,
             .gravity = 0.35f,
             .drag = 0.9f,
             .size = 0.03f,
             .colors = { Color::Rgba8(255, 70, 70), Color::Rgba8(255, 210, 60), Color::Rgba8(80, 200, 255),
                         Color::Rgba8(120, 255, 120), Color::Rgba8(255, 120, 230) },
             .seed = 7 };
}

ParticleSettings ParticleSettings::Sparkles()
{
    return { .ratePerSecond = 24,
             .spawnRadius = 0.25f,
             .lifetimeSeconds = 1.1f,
             .speed = 0.05f,
             .speedJitter = 0.5f,
             .size = 0.025f,
             .twinkle = true,
             .colors = { Color::Rgba8(255, 255, 210), Color::Rgba8(255, 230, 120), Color::White() },
             .seed = 3 };
}

ParticleSystem::ParticleSystem(ParticleSettings settings) : m_settings(std::move(settings)) {}

void ParticleSystem::Play()
{
    // Xorshift never leaves a state of zero, so a zero seed becomes 1. Particles still alive from
    // an earlier play are kept and count towards the limit.
    m_random = m_settings.seed == 0 ? 1 : m_settings.seed;
    m_playing = true;
    m_playedSeconds = 0;
    m_rateCarry = 0;
    m_untilBurst = 0;
    if (m_settings.burstCount > 0)
    {
        EmitBurst();
        m_untilBurst = m_settings.burstIntervalSeconds;
    }
}

void ParticleSystem::OnEnable()
{
    if (m_settings.playOnEnable)
    {
        Play();
    }
}

void ParticleSystem::Update()
{
    Simulate(GetRuntime().GetTime().DeltaTime());
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0)
    {
        return;
    }
    // The floor of zero keeps a long step from reversing the velocity: with a drag of 0.9, a step
    // of 0.5 s leaves 0.55 of the speed, and a step of 2 s leaves none.
    float slowing = std::max(0.0f, 1.0f - m_settings.drag * seconds);
    for (Particle& particle : m_particles)
    {
        particle.age += seconds;
        particle.velocity = particle.velocity * slowing;
        particle.velocity.y -= m_settings.gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // Removal comes before emission, so expired particles free their places under the limit for
    // this step's new ones.
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!m_playing)
    {
        return;
    }
    m_playedSeconds += seconds;
    // An interval of zero must not reach the loop below, which would never end because the
    // countdown would not rise.
    if (m_settings.burstCount > 0 && m_settings.burstIntervalSeconds > 0)
    {
        m_untilBurst -= seconds;
        // A long step catches up on each burst it spans. With an interval of 0.45 s and a full
        // countdown, a step of 1 s goes 0.45, -0.55, -0.10, 0.35 and emits two bursts.
        while (m_untilBurst <= 0)
        {
            EmitBurst();
            m_untilBurst += m_settings.burstIntervalSeconds;
        }
    }
    if (m_settings.ratePerSecond > 0)
    {
        // The fraction of a particle left over is carried to the next step, so the rate holds at
        // any frame rate. At 24 per second and 60 frames per second each frame adds 0.4; the third
        // reaches 1.2, emits one and keeps 0.2.
        m_rateCarry += m_settings.ratePerSecond * seconds;
        for (; m_rateCarry >= 1; m_rateCarry -= 1)
        {
            Emit(RandomInSphere() * m_settings.spawnRadius);
        }
    }
    // Checked after emission, so the step that reaches the duration still emits its full share.
    if (m_settings.durationSeconds > 0 && m_playedSeconds >= m_settings.durationSeconds)
    {
        m_playing = false;
    }
}

void ParticleSystem::EmitBurst()
{
    Vector3 origin = RandomInSphere() * m_settings.spawnRadius;
    for (int i = 0; i < m_settings.burstCount; ++i)
    {
        Emit(origin);
    }
}

void ParticleSystem::Emit(Vector3 origin)
{
    // At the limit the new particle is dropped, not an old one, and no random numbers are drawn
    // for it.
    if (m_particles.size() >= m_settings.maxParticles)
    {
        return;
    }
    Particle particle;
    particle.position = origin;
    // Maps 0..1 to -1..1 around the base speed: a speed of 0.45 with a jitter of 0.25 gives about
    // 0.34 to 0.56.
    float jitter = 1 + m_settings.speedJitter * (Random01() * 2 - 1);
    particle.velocity = RandomDirection() * (m_settings.speed * jitter);
    // Lifetimes spread from 0.8 to 1.2 times the setting, so that a burst does not vanish all at
    // once.
    particle.lifetime = m_settings.lifetimeSeconds * (0.8f + 0.4f * Random01());
    particle.phase = Random01() * 6.2831853f;
    const auto& colors = m_settings.colors;
    // With five colours a draw of 0.5 gives 2.5, so index 2. The clamp below covers rounding up to
    // the size, and the empty list is tested before one is subtracted from its size.
    size_t pick = static_cast<size_t>(Random01() * static_cast<float>(colors.size()));
    particle.color = colors.empty() ? Color::White() : colors[std::min(pick, colors.size() - 1)];
    m_particles.push_back(particle);
}

float ParticleSystem::Random01()
{
    // xorshift32: small, fast and the same on every platform.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // A float holds 24 significant bits, so keeping the top 24 makes the conversion exact and the
    // result always less than 1.
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection()
{
    // An even height and an even angle spread points evenly over a sphere, without crowding at the
    // poles.
    float z = Random01() * 2 - 1;
    float angle = Random01() * 6.2831853f;
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return { ring * std::cos(angle), ring * std::sin(angle), z };
}

Vector3 ParticleSystem::RandomInSphere()
{
    // Volume grows with the cube of the radius, so the cube root keeps the points from bunching at
    // the centre: a draw of 0.125 lands at half the radius.
    return RandomDirection() * std::cbrt(Random01());
}

void ParticleSystem::AppendMeshes(std::vector<WorldMesh>& meshes) const
{
    if (m_particles.empty())
    {
        return;
    }
    const Object& object = GetObject();
    BillboardAxes axes = BillboardAxes::Facing(GetRuntime());
    float scale = object.LossyScale().x;
    WorldMesh mesh;
    mesh.vertices.reserve(m_particles.size() * 12);
    for (const Particle& particle : m_particles)
    {
        float life = particle.age / particle.lifetime;
        // Twinkling swings between 0 and 1 from each particle's own phase, so they do not blink
        // together. Otherwise the fade starts slowly: at half its life a particle still has 0.75
        // of its alpha.
        float alpha =
            m_settings.twinkle ? 0.5f + 0.5f * std::sin(particle.phase + particle.age * 14) : 1 - life * life;
        // Sparks shrink a little as they burn out.
        float size = m_settings.size * scale * (m_settings.twinkle ? 1 : 1 - 0.5f * life);
        Vector3 center = object.TransformPoint(particle.position);
        Color color = particle.color.WithAlpha(particle.color.a * std::clamp(alpha, 0.0f, 1.0f));
        Color rim = color.WithAlpha(0);
        // A four-pointed star: two thin diamonds across each other, bright at the centre.
        Vector3 r = axes.right * size;
        Vector3 u = axes.up * size;
        Vector3 rThin = axes.right * (size * 0.3f);
        Vector3 uThin = axes.up * (size * 0.3f);
        // Each entry is one arm: the reach to its tip, then its half width at the centre. Only the
        // tip is transparent, so the arm fades along its length.
        const Vector3 tips[4][2] = { { u, rThin }, { r, uThin }, { -u, rThin }, { -r, uThin } };
        for (const auto& tip : tips)
        {
            mesh.vertices.push_back({ center, {}, color });
            mesh.vertices.push_back({ center + tip[0], {}, rim });
            mesh.vertices.push_back({ center + tip[1], {}, color });
            mesh.vertices.push_back({ center, {}, color });
            mesh.vertices.push_back({ center - tip[1], {}, color });
            mesh.vertices.push_back({ center + tip[0], {}, rim });
        }
    }
    meshes.push_back(std::move(mesh));
}

} // namespace engine

#pragma once

#include "platform/scene3d/Renderer3D.h"

#include <cstdint>
#include <vector>

namespace engine {

// How a particle effect emits and moves its particles. Distances are in the object's local
// units (particles live in its space, so an effect on a tracked page moves with the page);
// "down" is the object's -y.
struct ParticleSettings
{
    // Bursts: `burstCount` particles leave one point together, every `burstIntervalSeconds`
    // (0: a single burst each time the effect plays), the point chosen at random within
    // `spawnRadius` of the object.
    int burstCount { 0 };
    float burstIntervalSeconds { 0 };
    // Steady emission: particles per second, each at its own random point within `spawnRadius`.
    float ratePerSecond { 0 };
    float spawnRadius { 0 };
    float lifetimeSeconds { 1 };
    // Outward speed at birth, in a random direction; each particle's speed varies by up to
    // `speedJitter` of it either way.
    float speed { 1 };
    float speedJitter { 0.3f };
    float gravity { 0 };
    // Slowing, as a fraction of the speed lost per second.
    float drag { 0 };
    float size { 0.05f };
    // Particles blink while they live (sparkles) instead of fading steadily.
    bool twinkle { false };
    // Each particle takes one colour from the list, at random; white when the list is empty.
    std::vector<Color> colors;
    // Emission starts by itself each time the object is shown.
    bool playOnEnable { true };
    // Emission stops after this many seconds of playing; 0 plays until stopped.
    float durationSeconds { 0 };
    size_t maxParticles { 800 };
    uint32_t seed { 1 };

    // Bursts of coloured sparks that fall away and fade: a right answer's celebration.
    static ParticleSettings Fireworks();
    // Small twinkling stars around the object, as long as it plays.
    static ParticleSettings Sparkles();
};

// A particle effect: emits by its settings while playing, moves the particles on the scaled
// clock in its update, and draws each as a small star facing the main camera. Random numbers
// come from the settings' seed, so a test sees the same particles on every run.
//
//   auto& effect = object.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
//   effect.Play();   // also at each activation, unless playOnEnable is false
//   effect.Stop();   // no new particles; those alive finish their life
//   effect.Clear();  // every particle gone at once
class ParticleSystem : public Renderer3D
{
public:
    explicit ParticleSystem(ParticleSettings settings = ParticleSettings::Sparkles());

    const ParticleSettings& Settings() const { return m_settings; }
    void SetSettings(ParticleSettings settings) { m_settings = std::move(settings); }
    // Starts emitting from the beginning (a first burst at once).
    void Play();
    void Stop() { m_playing = false; }
    void Clear() { m_particles.clear(); }
    bool IsPlaying() const { return m_playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    size_t ParticleCount() const { return m_particles.size(); }
    // Moves the effect on by `seconds` (what the update does with the frame time).
    void Simulate(float seconds);

    void AppendMeshes(std::vector<WorldMesh>& meshes) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float age { 0 };
        float lifetime { 1 };
        float phase { 0 };
    };

    void EmitBurst();
    void Emit(Vector3 origin);
    Vector3 RandomInSphere();
    Vector3 RandomDirection();
    float Random01();

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    uint32_t m_random { 1 };
    float m_playedSeconds { 0 };
    float m_untilBurst { 0 };
    float m_rateCarry { 0 };
    bool m_playing { false };
};

} // namespace engine

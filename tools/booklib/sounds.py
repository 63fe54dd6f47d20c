"""The book's sounds: page speech through espeak-ng, and the two answer sounds as tones.

Every sound is a 16-bit mono WAV at 22050 Hz, the rate espeak-ng speaks at.
"""

import array
import math
import subprocess
import sys
import wave

RATE = 22050
# Words per minute: slower than espeak-ng's default, for young listeners.
SPEECH_SPEED = 130


def speak(text, voice, path):
    """Writes `text` spoken with the espeak-ng voice to the WAV file `path`."""
    result = subprocess.run(
        ["espeak-ng", "-v", voice, "-s", str(SPEECH_SPEED), "-w", path, "--stdin"],
        input=text.encode("utf-8"),
        capture_output=True,
    )
    if result.returncode != 0:
        raise RuntimeError(f"espeak-ng failed on {text!r} ({voice}): {result.stderr.decode(errors='replace').strip()}")
    with wave.open(path, "rb") as spoken:
        if spoken.getnframes() == 0 or spoken.getframerate() != RATE or spoken.getnchannels() != 1:
            raise RuntimeError(f"espeak-ng gave no usable speech for {text!r} ({voice})")


def speech_engine_version():
    try:
        return subprocess.run(["espeak-ng", "--version"], capture_output=True, text=True).stdout.strip()
    except FileNotFoundError:
        return "missing"


def _tone(frequency, seconds, volume, shape):
    """A note with a short attack and an exponential decay; `shape` adds overtones."""
    count = int(RATE * seconds)
    attack = int(RATE * 0.01)
    samples = []
    for n in range(count):
        t = n / RATE
        envelope = min(1.0, n / attack) * math.exp(-4.0 * t / seconds)
        phase = 2 * math.pi * frequency * t
        value = math.sin(phase) + shape * 0.35 * math.sin(2 * phase) + shape * 0.15 * math.sin(3 * phase)
        samples.append(volume * envelope * value / (1 + shape * 0.5))
    return samples


def _mix(notes):
    """Sums (start seconds, samples) notes into one list."""
    length = max(int(start * RATE) + len(samples) for start, samples in notes)
    out = [0.0] * length
    for start, samples in notes:
        offset = int(start * RATE)
        for i, value in enumerate(samples):
            out[offset + i] += value
    return out


def success_samples():
    """A bright rising arpeggio, C major up to the octave."""
    notes = [(0.00, 523.25), (0.09, 659.25), (0.18, 783.99), (0.27, 1046.5)]
    return _mix([(start, _tone(f, 0.45, 0.45, 0.3)) for start, f in notes])


def fail_samples():
    """Two low, soft falling notes: clearly 'not yet', never harsh."""
    return _mix([(0.0, _tone(311.13, 0.32, 0.5, 1.0)), (0.22, _tone(233.08, 0.5, 0.5, 1.0))])


def write_wav(samples, path):
    pcm = array.array("h", (max(-32767, min(32767, int(v * 32767))) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())

#!/usr/bin/env python3
"""Regenerates the game's sounds: synthesised with sox, encoded with lame (Debian packages
sox and lame). The MP3s are committed; run this only to change them."""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = "22050"
BEAT = 60.0 / 128.0  # seconds per beat


def sox(*args):
    subprocess.run(["sox", *args], check=True)


def tone(path, seconds, *synth, effects=()):
    sox("-n", "-r", RATE, "-c", "1", path, "synth", f"{seconds:.5f}", *synth, *effects)


def mp3(wav, name, bitrate):
    subprocess.run(["lame", "--quiet", "-m", "m", "--resample", RATE, "-b", str(bitrate), wav,
                    os.path.join(HERE, name)], check=True)


def music(tmp):
    # Am F C G, four times over: 16 bars of 4 beats, 30 seconds, so the loop closes on a bar.
    chords = [("A2", "A3", "C4", "E4"), ("F2", "F3", "A3", "C4"),
              ("C2", "C3", "E3", "G3"), ("G2", "G3", "B3", "D4")]
    melody = ["E4", "G4", "A4", "C5", "A4", "G4", "E4", "D4",
              "C4", "D4", "E4", "G4", "E4", "D4", "C4", "A3"]
    bars = []
    for bar in range(16):
        root, *triad = chords[bar % 4]
        parts = []
        bass = os.path.join(tmp, f"bass{bar}.wav")
        notes = []
        for beat in range(4):
            n = os.path.join(tmp, f"b{bar}_{beat}.wav")
            tone(n, BEAT, "pluck", root, effects=("fade", "0", f"{BEAT:.5f}", "0.05", "vol", "0.7"))
            notes.append(n)
        sox(*notes, bass)
        parts.append(bass)
        pad = os.path.join(tmp, f"pad{bar}.wav")
        tone(pad, 4 * BEAT, "triangle", triad[0], "triangle", triad[1], "triangle", triad[2],
             effects=("fade", "0.1", f"{4 * BEAT:.5f}", "0.2", "vol", "0.18"))
        parts.append(pad)
        drums = []
        for beat in range(4):
            d = os.path.join(tmp, f"d{bar}_{beat}.wav")
            if beat % 2 == 0:
                tone(d, BEAT, "sine", "110-40", effects=("fade", "0", f"{BEAT:.5f}", f"{BEAT - 0.15:.5f}", "vol", "0.9"))
            else:
                tone(d, BEAT, "whitenoise", effects=("fade", "0", f"{BEAT:.5f}", f"{BEAT - 0.08:.5f}", "vol", "0.25"))
            drums.append(d)
        drum = os.path.join(tmp, f"drum{bar}.wav")
        sox(*drums, drum)
        parts.append(drum)
        if bar >= 4:  # the tune comes in after the first round of chords
            lead = []
            for half in range(2):
                note = melody[((bar - 4) * 2 + half) % len(melody)]
                n = os.path.join(tmp, f"m{bar}_{half}.wav")
                tone(n, 2 * BEAT, "square", note, effects=("fade", "0.01", f"{2 * BEAT:.5f}", "0.3", "vol", "0.12"))
                lead.append(n)
            line = os.path.join(tmp, f"lead{bar}.wav")
            sox(*lead, line)
            parts.append(line)
        mixed = os.path.join(tmp, f"bar{bar}.wav")
        sox("-m", *parts, mixed)
        bars.append(mixed)
    whole = os.path.join(tmp, "music.wav")
    sox(*bars, whole, "norm", "-3")
    mp3(whole, "music.mp3", 24)


def effects(tmp):
    def make(name, seconds, *synth, effects=()):
        wav = os.path.join(tmp, name + ".wav")
        tone(wav, seconds, *synth, effects=effects)
        norm = os.path.join(tmp, name + "_n.wav")
        sox(wav, norm, "norm", "-1")
        mp3(norm, name + ".mp3", 32)

    make("click", 0.06, "square", "1200", effects=("fade", "0", "0.06", "0.04"))
    make("buy", 0.35, "square", "660:1320", effects=("fade", "0", "0.35", "0.2", "vol", "0.6"))
    make("hit", 0.15, "brownnoise", "sine", "180-60", effects=("fade", "0", "0.15", "0.12"))
    make("death", 0.6, "sawtooth", "300-70", effects=("fade", "0", "0.6", "0.4", "tremolo", "18", "60"))
    make("portal_open", 1.2, "sine", "200-900", "sine", "300-1350",
         effects=("fade", "0.1", "1.2", "0.5", "phaser", "0.8", "0.74", "3", "0.4", "0.5", "-t"))
    make("world_end", 1.6, "pluck", "C4", "pluck", "E4", "pluck", "G4",
         effects=("fade", "0", "1.6", "0.8", "reverb", "40"))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as tmp:
        music(tmp)
        effects(tmp)

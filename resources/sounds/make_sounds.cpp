// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Writes the game's five sounds as 16-bit mono PCM WAV files into the folder given:
//   make_sounds FOLDER
// Run by the build; plain C++ so that a cross-build makes them with the build machine's compiler.
// Each sound is told from the others by its pitch and its length: a soft low tap for a drop,
// two rising notes for a point, a low buzz for a strike, a falling buzz for a closed column and
// four falling notes for the game's end. Each starts at full strength at once (a player hears it
// at the key) and fades out at its end, so that none clicks.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double hz;       // the pitch at the note's start
    double endHz;    // and at its end: a glide when different
    double seconds;
    double level;    // 0 to 1
    int harmonics;   // 1: a pure tone; more: odd harmonics, a buzz
    double decay;    // per second: how fast the note dies away (0: held)
};

using Samples = std::vector<double>;

void AddNote(Samples& out, const Note& n) {
    const int count = static_cast<int>(n.seconds * kRate);
    const int attack = kRate / 500;  // 2 ms
    const int release = kRate / 100;  // 10 ms
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = n.hz + (n.endHz - n.hz) * t / n.seconds;
        phase += 2 * kPi * hz / kRate;
        double v = 0;
        for (int h = 1; h <= 2 * n.harmonics - 1; h += 2) {
            v += std::sin(phase * h) / h;
        }
        double envelope = n.level * std::exp(-n.decay * t);
        if (i < attack) {
            envelope *= static_cast<double>(i + 1) / attack;
        }
        if (count - i < release) {
            envelope *= static_cast<double>(count - i) / release;
        }
        out.push_back(v * envelope);
    }
}

Samples Sound(std::initializer_list<Note> notes) {
    Samples out;
    for (const Note& n : notes) {
        AddNote(out, n);
    }
    return out;
}

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xffff));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const Samples& samples) {
    std::string data;
    for (double v : samples) {
        const double clipped = v > 1 ? 1 : (v < -1 ? -1 : v);
        Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767))));
    }
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(36 + data.size()));
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);  // PCM
    Put16(file, 1);  // mono
    Put32(file, kRate);
    Put32(file, kRate * 2);
    Put16(file, 2);
    Put16(file, 16);
    file += "data";
    Put32(file, static_cast<std::uint32_t>(data.size()));
    file += data;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct {
        const char* name;
        Samples samples;
    } const sounds[] = {
        // A short soft tap, quieter than the rest: it comes with every drop.
        {"drop", Sound({{520, 520, 0.06, 0.25, 1, 40}})},
        // Two rising notes, bright: the best thing a drop can do.
        {"point", Sound({{880, 880, 0.09, 0.5, 1, 6}, {1320, 1320, 0.15, 0.5, 1, 8}})},
        // A low buzz.
        {"strike", Sound({{220, 220, 0.16, 0.4, 4, 6}})},
        // A lower buzz falling further, and longer: the column is gone.
        {"closed", Sound({{200, 110, 0.28, 0.45, 4, 3}})},
        // Four falling notes over a second: the game is over.
        {"end", Sound({{660, 660, 0.2, 0.45, 2, 3},
                       {550, 550, 0.2, 0.45, 2, 3},
                       {440, 440, 0.2, 0.45, 2, 3},
                       {330, 330, 0.4, 0.45, 2, 3}})},
    };
    for (const auto& s : sounds) {
        const std::string path = folder + "/" + s.name + ".wav";
        if (!WriteWav(path, s.samples)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

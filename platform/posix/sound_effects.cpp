// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The module keldro-sound.so: the game's sounds through Qt Multimedia, which plays them through
// PulseAudio or PipeWire. Loaded by platform/posix/sound.cpp at the first sound and used on its
// thread only.
//
// Each sound has a stream of its own, to which its samples are written whole: the sound server
// mixes them, so a sound starts at once even while another still plays. The streams ask for a
// short buffer, and a sound is longer than that, so the server starts playing as soon as it is
// written. (Qt 6.4's QSoundEffect opens a new stream with the server's default buffer of
// two seconds at every play: measured at the sink, its sounds came 290 ms late and most of the
// short ones not at all.)
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <memory>

#include "platform/sound.h"

namespace {

constexpr int kBufferMs = 30;
constexpr int kIdleAfterMs = 500;

// The samples of a WAV file as the game's sounds are made: 16-bit PCM, mono; none otherwise.
struct Samples {
    QByteArray data;
    QAudioFormat format;
};

Samples ReadWav(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray wav = file.readAll();
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return {};
    }
    Samples out;
    int rate = 0, channels = 0, bits = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(wav.size() - body)) {
            return {};
        }
        if (id == "fmt " && size >= 16) {
            const char* f = wav.constData() + body;
            if (qFromLittleEndian<quint16>(f) != 1) {
                return {};  // not PCM
            }
            channels = qFromLittleEndian<quint16>(f + 2);
            rate = int(qFromLittleEndian<quint32>(f + 4));
            bits = qFromLittleEndian<quint16>(f + 14);
        } else if (id == "data") {
            out.data = wav.mid(body, size);
        }
        at = body + size + (size & 1);
    }
    if (bits != 16 || channels != 1 || rate <= 0 || out.data.isEmpty()) {
        return {};
    }
    out.format.setSampleRate(rate);
    out.format.setChannelCount(1);
    out.format.setSampleFormat(QAudioFormat::Int16);
    return out;
}

class Effects : public TSoundOutput {
public:
    explicit Effects(const QString* resources) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            return;  // no sound device: silent
        }
        for (int i = 0; i < kSoundCount; ++i) {
            Samples samples = ReadWav(resources[i]);
            if (samples.data.isEmpty()) {
                continue;
            }
            Stream& s = streams_[i];
            s.sink = std::make_unique<QAudioSink>(device, samples.format);
            s.sink->setBufferSize(samples.format.bytesForDuration(kBufferMs * 1000));
            s.samples = std::move(samples.data);
            // Opening waits for the server: done here, before the first sound is due.
            s.io = s.sink->start();
            // A stream that has played its sound is closed: Qt's sink wakes this thread 50 times
            // a second for an open one, and a held (corked) one still has the sound library's
            // thread woken several times a second. Opening it again takes a millisecond or two.
            s.idle = std::make_unique<QTimer>();
            s.idle->setSingleShot(true);
            s.idle->setInterval(int(samples.format.durationForBytes(s.samples.size()) / 1000) +
                                kIdleAfterMs);
            QObject::connect(s.idle.get(), &QTimer::timeout, s.sink.get(), [&s] {
                s.sink->stop();
                s.io = nullptr;  // gone with the stream
            });
            s.idle->start();
        }
    }

    void Play(TSound sound) override {
        Stream& s = streams_[static_cast<int>(sound)];
        if (!s.sink) {
            return;
        }
        // Opened again when it was closed after its last sound, or dropped by the server.
        if (!s.io || s.sink->state() == QAudio::StoppedState) {
            s.io = s.sink->start();
            if (!s.io) {
                return;
            }
        }
        s.io->write(s.samples);
        s.idle->start();
    }

private:
    struct Stream {
        std::unique_ptr<QAudioSink> sink;
        QIODevice* io = nullptr;  // the sink's
        QByteArray samples;
        std::unique_ptr<QTimer> idle;  // runs out when the sound has played
    };
    std::array<Stream, kSoundCount> streams_;
};

}  // namespace

extern "C" Q_DECL_EXPORT TSoundOutput* KeldroSoundEffects(const QString* resources, int count) {
    if (count != kSoundCount) {
        return nullptr;  // a module of another build
    }
    return new Effects(resources);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The sounds on Linux: Qt Multimedia's QSoundEffect, in a module of its own beside the program
// (keldro-sound.so, platform/posix/sound_effects.cpp). Linked into the program, Qt Multimedia and
// the libraries it loads would make every start-up a tenth heavier, sound or not; loaded at the
// first sound, on a thread of its own, it neither weighs on a silent game nor holds up the clock
// while it loads and finds the sound server.
#include <QCoreApplication>
#include <QLibrary>
#include <QThread>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/sound.h"

namespace {

using EffectsMaker = TSoundOutput* (*)(const QString* resources, int count);

class SoundThread : public QThread {
public:
    // Plays the sound once the module is loaded, unless it would come too late to tell the
    // player anything: the first sound waits for Qt Multimedia and the sound server, which may
    // take a second.
    void Post(TSound sound) {
        const Clock::time_point asked = Clock::now();
        std::lock_guard<std::mutex> lock(mutex_);
        if (failed_) {
            return;
        }
        if (!context_) {
            pending_ = Asked{sound, asked};
            return;
        }
        TSoundOutput* effects = effects_;
        QMetaObject::invokeMethod(
            context_, [effects, sound, asked] { PlayInTime(*effects, sound, asked); },
            Qt::QueuedConnection);
    }

protected:
    void run() override {
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/keldro-sound.so"));
        const auto make = reinterpret_cast<EffectsMaker>(module.resolve("KeldroSoundEffects"));
        QString resources[kSoundCount];
        for (int i = 0; i < kSoundCount; ++i) {
            resources[i] = SoundResource(static_cast<TSound>(i));
        }
        std::unique_ptr<TSoundOutput> effects(make ? make(resources, kSoundCount) : nullptr);
        QObject context;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!effects) {
                failed_ = true;  // no module, or no Qt Multimedia: the game stays silent
                return;
            }
            effects_ = effects.get();
            context_ = &context;
            if (pending_) {
                PlayInTime(*effects, pending_->sound, pending_->at);
            }
        }
        exec();
        std::lock_guard<std::mutex> lock(mutex_);
        failed_ = true;
        context_ = nullptr;
        effects_ = nullptr;
    }

private:
    using Clock = std::chrono::steady_clock;
    // Later than this a sound would follow the next drop rather than its own.
    static constexpr std::chrono::milliseconds kTooLate{150};
    struct Asked {
        TSound sound;
        Clock::time_point at;
    };
    static void PlayInTime(TSoundOutput& effects, TSound sound, Clock::time_point asked) {
        if (Clock::now() - asked < kTooLate) {
            effects.Play(sound);
        }
    }

    std::mutex mutex_;
    std::optional<Asked> pending_;
    QObject* context_ = nullptr;  // lives in this thread: what Post's calls run in
    TSoundOutput* effects_ = nullptr;
    bool failed_ = false;
};

class ModuleOutput : public TSoundOutput {
public:
    ~ModuleOutput() override {
        if (thread_) {
            thread_->quit();
            thread_->wait();
        }
    }

    void Play(TSound sound) override {
        if (!thread_) {
            thread_ = std::make_unique<SoundThread>();
            // Qt Multimedia's own goes with the program's end: the thread ends before it.
            SoundThread* thread = thread_.get();
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                             [thread] {
                                 thread->quit();
                                 thread->wait();
                             });
            thread_->start(QThread::HighPriority);
        }
        thread_->Post(sound);
    }

private:
    std::unique_ptr<SoundThread> thread_;
};

}  // namespace

std::unique_ptr<TSoundOutput> SystemSoundOutput() {
    return std::make_unique<ModuleOutput>();
}

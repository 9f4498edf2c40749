// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Each test case runs in a fresh temporary working directory, since hi.txt is found there.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "support/file_bytes.h"

class TempWorkDir {
public:
    TempWorkDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~TempWorkDir() { QDir::setCurrent(previous_); }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        WriteBytes(Path(name), bytes.toStdString());
    }
    QByteArray read(const QString& name) const {
        return QByteArray::fromStdString(ReadBytes(Path(name)));
    }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

private:
    std::filesystem::path Path(const QString& name) const {
        return std::filesystem::path(file(name).toStdU16String());
    }

    QTemporaryDir dir_;
    QString previous_;
};

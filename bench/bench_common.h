// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Small helpers the benchmark programs share: a working folder with a table, statistics.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

// A fresh working folder holding a small hi.txt, the current directory while it lives.
class BenchFolder {
public:
    BenchFolder() {
        QFile table(dir_.filePath(QStringLiteral("hi.txt")));
        table.open(QIODevice::WriteOnly);
        table.write("last,Ann\r\nAnn,30\r\nBob,12\r\n");
        table.close();
        QDir::setCurrent(dir_.path());
    }

private:
    QTemporaryDir dir_;
};

// The q-quantile (0 to 1) of the values, by nearest rank.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

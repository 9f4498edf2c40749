// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Keldro: steer numbered blibs into four columns to make 20.
#include <QApplication>

#include "mainwindow/app.h"
#include "mainwindow/keldro.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(ApplicationIcon());
    CreateWindows();
    fKeldro->show();
    app.exec();
    return 0;
}

// Keldro: steer numbered blibs into four columns to make 20.
#include <QApplication>
#include <QFile>
#include <QIcon>

#include "mainwindow/app.h"
#include "mainwindow/keldro.h"

int main(int argc, char** argv) {
    // The resources live in a static library; this keeps the linker from dropping them.
    Q_INIT_RESOURCE(keldro);
    QApplication app(argc, argv);
    QIcon icon;
    // The sizes a window manager asks for; decoding the large ones would only slow the start.
    for (int size : {16, 32, 48}) {
        const QString file = QStringLiteral(":/icons/keldro-%1.png").arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    app.setWindowIcon(icon);
    CreateWindows();
    fKeldro->show();
    app.exec();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game's language is the desktop's: the test starts itself with each desktop's variables and
// the child says which catalogue start-up chose and how Qt's own Abort button then reads.
#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>

#include "mainwindow/translations.h"

namespace {
// As the only argument, this word makes the program act as the child; with other arguments it runs
// the tests.
const char* const kChild = "--language-of-this-desktop";
}

// Each row is one run of this same program under a built environment. The child prints one line,
// such as "de|Abbrechen", and the slot compares its two halves with the row's columns.
class LanguageChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheDesktop_data();
    void followsTheDesktop();
};

void LanguageChoiceTest::followsTheDesktop_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("abort");  // Qt's button, from Qt's catalogue
    QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << "de"
                                 << "Abbrechen";
    QTest::newRow("LANG French") << QStringList{"LANG=fr_FR.UTF-8"} << "fr"
                                 << "Abandonner";
    QTest::newRow("another region") << QStringList{"LANG=de_AT.UTF-8"} << "de"
                                    << "Abbrechen";
    QTest::newRow("LANGUAGE before LANG") << QStringList{"LANGUAGE=fr", "LANG=de_DE.UTF-8"} << "fr"
                                          << "Abandonner";
    // Spanish and Italian are passed over, and de wins over fr because it comes earlier in the
    // list.
    QTest::newRow("LANGUAGE's first that the game has")
        << QStringList{"LANGUAGE=es:it:de:fr", "LANG=es_ES.UTF-8"} << "de"
        << "Abbrechen";
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"} << "fr"
        << "Abandonner";
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"LC_ALL=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"} << "de"
        << "Abbrechen";
    // English ends the search like a language with a catalogue, so the de after it is not taken.
    QTest::newRow("English first") << QStringList{"LANGUAGE=en:de", "LANG=de_DE.UTF-8"} << "en"
                                   << "Abort";
    QTest::newRow("a language without a catalogue") << QStringList{"LANG=es_ES.UTF-8"} << "en"
                                                    << "Abort";
    QTest::newRow("no language at all") << QStringList{} << "en"
                                        << "Abort";
    QTest::newRow("C") << QStringList{"LC_ALL=C"} << "en"
                       << "Abort";
}

void LanguageChoiceTest::followsTheDesktop() {
    QFETCH(QStringList, variables);
    QProcess child;
    // Starts empty rather than as a copy of this process's environment, or the language variables
    // of the desktop running the test would decide the result. Only PATH is carried over.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const QString& variable : variables) {
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));
    }
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChild)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList said = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split('|');
    // Guards the indexing below: a child that printed no separator fails here.
    QCOMPARE(said.size(), 2);
    QTEST(said[0], "language");
    QTEST(said[1], "abort");
}

int main(int argc, char** argv) {
    // Checked before the test's own application object is made, since a process may have only one.
    if (argc == 2 && qstrcmp(argv[1], kChild) == 0) {
        QCoreApplication app(argc, argv);
        const QString language = InstallTranslations();
        // Without a translation for it, translate() returns the source text, which is why the
        // English rows expect "Abort".
        const QString abort = QCoreApplication::translate("QPlatformTheme", "Abort");
        std::printf("%s|%s\n", qPrintable(language), abort.toUtf8().constData());
        return 0;
    }
    // Needed before the tests run, as applicationFilePath() relies on it to find the program to
    // start.
    QCoreApplication app(argc, argv);
    LanguageChoiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language_choice.moc"

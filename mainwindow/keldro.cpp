// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The window made: its construction and its listeners subscribed, then its size and place on the
// screen as it is first shown, which share the layout's size and place; and the Help menu's
// boxes. The fit to the screen's free area and to the frame a system gives the window is most of
// its length past 300 lines.
#include "mainwindow/keldro.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <functional>

#include "build_info.h"
#include "highscores/highscore_file.h"
#include "highscores/highscores_dialog.h"
#include "highscores/store.h"
#include "mainwindow/accessible_board.h"
#include "mainwindow/board_layout.h"
#include "mainwindow/board_scale.h"
#include "mainwindow/drop_sounds.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "platform/win32.h"

TfKeldro* fKeldro = nullptr;

namespace {
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;
constexpr QSize kLayout(kClientWidth, kClientHeight);
constexpr QPoint kDesignedPos(92, 67);
// The window may be made this much smaller than the layout, so it fits the least screens.
constexpr qreal kLeastScale = 0.75;

// Colours the layout fixes are set in full, text and background together, so that a dark desktop
// theme cannot put its light text on the cream page or on a yellow blib.
void FixColours(QWidget* widget, QPalette::ColorRole textRole, TColor text,
                QPalette::ColorRole backgroundRole = QPalette::NoRole, TColor background = 0) {
    QPalette palette = widget->palette();
    palette.setColor(textRole, ToQColor(text));
    if (backgroundRole != QPalette::NoRole) {
        palette.setColor(backgroundRole, ToQColor(background));
    }
    widget->setPalette(palette);
}

void SetPixelFont(QWidget* widget, int pixels, bool bold = false) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    if (bold) {
        font.setBold(true);
    }
    widget->setFont(font);
}

}  // namespace

TfKeldro::TfKeldro(QWidget* parent) : QMainWindow(parent, kWindowFlags) {
    fKeldro = this;
    SetHighScoresOwner(this);
    SetPixelFont(this, 17);  // before the controls exist, so they are laid out once
    ui_.setupUi(this);
    BuildColumns();
    SetPixelFont(ui_.StaticText1, 20, true);
    // Labels size themselves to their caption in the font at hand.
    for (QLabel* label : {ui_.Label1, ui_.Label3, ui_.Label4, ui_.Label5, ui_.Label6, ui_.laNextBlib}) {
        label->adjustSize();
    }
    FixColours(ui_.edDescription, QPalette::Text, clBlack, QPalette::Base, clCream);
    // A Windows memo keeps a pixel or two around its text, not Qt's four: with fonts as tall as
    // Segoe UI the description's six lines need the difference.
    ui_.edDescription->document()->setDocumentMargin(2);
    FixColours(ui_.laNextBlib, QPalette::WindowText, clBlack);  // on the next blib's colour

    tiKeldro = new QTimer(this);
    tiKeldro->setObjectName(QStringLiteral("tiKeldro"));
    tiKeldro->setInterval(100);
    tiKeldro->setTimerType(Qt::PreciseTimer);

    setMenuBar(ui_.mMenu);
    boardHeight_ = kClientHeight;
    resize(kClientWidth, ui_.mMenu->sizeHint().height() + kClientHeight);
    // The least size, set while the window has no native one: set only when shown, it would be
    // sent to the window system then, which the virtual platform of the tests cannot take.
    setMinimumSize(qRound(kClientWidth * kLeastScale),
                   ui_.mMenu->sizeHint().height() + qRound(kClientHeight * kLeastScale));
    move(kDesignedPos);

    ConnectHandlers();
    game_.Subscribe(session_);
    game_.Subscribe(*this);
    MakeHintStar();
    Guarded([this] { FormCreate(this); });
    // After FormCreate, so that the blibs and their numbers scale with the rest.
    QList<QWidget*> sizedByText{ui_.Label1, ui_.Label3, ui_.Label4, ui_.Label5, ui_.Label6, ui_.laNextBlib};
    for (int i = 1; i <= kSlots; ++i) {
        if (BlibLabels[i]) {
            sizedByText << BlibLabels[i];
        }
    }
    Scale = new BoardScale(centralWidget(), kLayout, sizedByText);
    BoardPieces pieces{this, centralWidget(), ui_.shNextBlib, ui_.shNextCol,
                       ColumnFrames, Arrows, BustBars, Blibs,
                       [this] { ui_.mSettingsTime4->trigger(); }, [this] { return ui_.edName->text(); }};
    Accessible = std::make_unique<AccessibleBoard>(game_, std::move(pieces));
    game_.Subscribe(*Accessible);
    playerListeners_.push_back(Accessible.get());
    Sounds = std::make_unique<DropSounds>();
    ui_.mSettingsSounds->setChecked(Sounds->On());
    game_.Subscribe(*Sounds);
    AddHintAndDemo();
}

// The name box may lose the focus while the window's children are destroyed: no handler may run
// on a window that is half gone.
TfKeldro::~TfKeldro() {
    tiKeldro->stop();
    ui_.edName->disconnect(this);
}

// A game never runs unseen: minimising the window pauses it as the button does, and restoring
// the window leaves it paused.
void TfKeldro::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Accessible) {
        Accessible->WindowActivated();
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized() && game_.ClockRuns()) {
        ui_.btStart->click();
    }
}

namespace {
// Calls `exposed` once, when the window is first on the screen.
class FirstExpose : public QObject {
public:
    FirstExpose(QWindow* window, std::function<void()> exposed)
        : QObject(window), exposed_(std::move(exposed)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            deleteLater();
            exposed_();
        }
        return false;
    }

private:
    std::function<void()> exposed_;
};

// The window's frame as far as it is known, in logical pixels grown to whole device pixels. On
// Windows the whole frame, its resize borders included: Qt leaves out those Windows 10 draws
// invisible, and a system that draws them (Wine) would put the bottom one past the free area.
QMargins FrameNow(QWindow* window, qreal ratio) {
    if (!window) {
        return QMargins();
    }
#ifdef Q_OS_WIN
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer{};
    RECT inner{};
    if (ratio > 0 && GetWindowRect(hwnd, &outer) && GetClientRect(hwnd, &inner)) {
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&inner), 2);
        const auto logical = [ratio](LONG device) { return qCeil(device / ratio); };
        return QMargins(logical(inner.left - outer.left), logical(inner.top - outer.top),
                        logical(outer.right - inner.right), logical(outer.bottom - inner.bottom));
    }
#endif
    return WholePixelFrame(window->frameMargins(), ratio);
}
}  // namespace

void TfKeldro::FitScreen() {
    QScreen* screen = QGuiApplication::screenAt(kDesignedPos);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    // Windows knows the frame once the native window exists; an X11 window manager only after it
    // is shown, so until then the frame is taken to be a title bar, and the window fitted again
    // to the real frame once it is shown.
    create();
    QMargins frame = FrameNow(windowHandle(), screen->devicePixelRatio());
    if (frame.isNull()) {
        frame.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight));
        if (windowHandle() && !frameGuessed_) {
            new FirstExpose(windowHandle(), [this] { FitToKnownFrame(); });
            frameGuessed_ = true;
        }
    }
    const int menu = ui_.mMenu->sizeHint().height();
    const QRect free = WholePixelArea(screen->availableGeometry(), screen->geometry().topLeft(),
                                     screen->devicePixelRatio());
    const QRect client = FittedClientGeometry(free, frame, kDesignedPos, kLayout, menu);
    boardHeight_ = client.height() - menu;
    fitted_ = true;
    fittedFrame_ = frame;
    // A screen smaller than the least size, at its scale, takes a smaller window still.
    setMinimumSize(minimumSize().boundedTo(client.size()));
    setGeometry(client);
}

void TfKeldro::FitToKnownFrame() {
    frameGuessed_ = false;
    if (!screen()) {
        return;
    }
    const QMargins frame = FrameNow(windowHandle(), screen()->devicePixelRatio());
    if (frame.isNull() || frame == fittedFrame_) {
        return;
    }
    const QRect free = WholePixelArea(screen()->availableGeometry(),
                                     screen()->geometry().topLeft(), screen()->devicePixelRatio());
    if (free.contains(frameGeometry())) {
        return;
    }
    const int menu = menuBar()->height();
    fittedFrame_ = frame;
    setGeometry(FittedClientGeometry(free, frame, kDesignedPos, kLayout, menu));
}

// Until it is shown the window is sized with the menu bar's height as hinted; Windows' own menu
// font may make the bar taller, which would leave the board short of the height it was given.
void TfKeldro::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (boardHeight_ > 0 && !event->spontaneous()) {
        const int board = boardHeight_;
        boardHeight_ = 0;
        int wanted = height() + board - centralWidget()->height();
        // A window fitted to the screen never grows past the bottom of its free area.
        if (QScreen* here = screen(); here && fitted_) {
            const QMargins frame = FrameNow(windowHandle(), here->devicePixelRatio());
            const QRect free =
                WholePixelArea(here->availableGeometry(), here->geometry().topLeft(),
                                         here->devicePixelRatio());
            wanted = std::min(wanted, free.bottom() + 1 - frame.bottom() - geometry().y());
        }
        if (wanted != height()) {
            resize(width(), wanted);
        }
    }
}

#ifdef Q_OS_WIN
// Windows maximises a window without a maximise button over the whole screen, the taskbar
// included. This one, maximised by another program or a window manager's command, goes into the
// free area like any other: the defaults put the frame's borders just off the screen's edges,
// and so they stay, off the free area's.
bool TfKeldro::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const auto* msg = static_cast<const MSG*>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_GETMINMAXINFO) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoW(MonitorFromWindow(msg->hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
            auto* info = reinterpret_cast<MINMAXINFO*>(msg->lParam);
            const LONG borderX = -info->ptMaxPosition.x;
            const LONG borderY = -info->ptMaxPosition.y;
            const RECT& free = monitor.rcWork;
            info->ptMaxPosition = {free.left - monitor.rcMonitor.left - borderX,
                                   free.top - monitor.rcMonitor.top - borderY};
            info->ptMaxSize = {free.right - free.left + 2 * borderX,
                               free.bottom - free.top + 2 * borderY};
        }
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}
#endif

void TfKeldro::ConnectHandlers() {
    // The keys players of desktop games expect; the menu shows them beside the captions.
    ui_.mGameNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ui_.mGameExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ConnectGuarded(ui_.mGameNew, &QAction::triggered, this, &TfKeldro::mGameNewClick);
    ConnectGuarded(ui_.mGameExit, &QAction::triggered, this, &TfKeldro::mGameExitClick);
    ConnectGuarded(ui_.mSettingsTime1, &QAction::triggered, this, &TfKeldro::mSettingsTime1Click);
    ConnectGuarded(ui_.mSettingsTime2, &QAction::triggered, this, &TfKeldro::mSettingsTime2Click);
    ConnectGuarded(ui_.mSettingsTime4, &QAction::triggered, this, &TfKeldro::mSettingsTime4Click);
    ConnectGuarded(ui_.mSettingsHi, &QAction::triggered, this, &TfKeldro::mSettingsHiClick);
    ConnectGuarded(ui_.mSettingsSounds, &QAction::triggered, this, &TfKeldro::mSettingsSoundsClick);
    ConnectGuarded(ui_.mHelpAbout, &QAction::triggered, this, &TfKeldro::mHelpAboutClick);
    ui_.mHelpKeys->setShortcut(QKeySequence(Qt::Key_F1));
    ConnectGuarded(ui_.mHelpKeys, &QAction::triggered, this, &TfKeldro::mHelpKeysClick);
    for (QMenu* menu : {ui_.mGame, ui_.mSettings, ui_.mHelp}) {
        connect(menu, &QMenu::aboutToShow, this, &TfKeldro::PauseForScreenReader);
    }
    ConnectGuarded(ui_.btStart, &QPushButton::clicked, this, &TfKeldro::btStartClick);
    ConnectGuarded(tiKeldro, &QTimer::timeout, this, &TfKeldro::tiKeldroTimer);
    ConnectGuarded(ui_.edName, &TEdit::editingDone, this, &TfKeldro::edNameEditingDone);
    // Any name hi.txt can hold, or a long one read from it would be cut and saved as another.
    ui_.edName->setMaxLength(int(rtl::kMaxTextFileBytes));
}

void TfKeldro::FormCreate(QObject*) {
    for (int i = 1; i <= kSlots; ++i) {
        Blibs[i] = new TShape(centralWidget());
        Blibs[i]->setShape(TShape::stCircle);
        Blibs[i]->resize(ui_.shNextBlib->width(), ui_.shNextBlib->height());
        BlibLabels[i] = new QLabel(centralWidget());
        BlibLabels[i]->setTextFormat(Qt::PlainText);
        QFont bold = BlibLabels[i]->font();
        bold.setBold(true);
        BlibLabels[i]->setFont(bold);
        FixColours(BlibLabels[i], QPalette::WindowText, clBlack);
        ShowSlot(i, false);
    }
    Randomize(rtl::TickCount());

    // A table that cannot be read is reported; the window still opens ready to play.
    std::string name;
    std::int32_t score = 0;
    try {
        score = ReadHighscore(name);
    } catch (...) {
        ReportException(std::current_exception());
        name.clear();
        score = 0;
    }
    ui_.edName->setText(FromBytes(name));
    // A name the file cannot hold is shown but never saved: the default player stands in.
    session_.PlayerName = hs::NameProblem(name) ? std::string(hs::kDefaultPlayer) : name;
    SetBest(rtl::IntToStr(score));
    ui_.mGameNew->trigger();
}

void TfKeldro::mHelpAboutClick(QObject*) {
    PauseForScreenReader();
    MessageDlg(tr("About \"%1\"").arg(QStringLiteral("Keldro")),
               tr("Game:") + QStringLiteral("\r\n") +
                   tr("Drop numbered blibs into columns to total 20.") +
                   QStringLiteral("\r\n\r\n") +
                   tr("Keldro version %1, made by the Keldro developers.")
                       .arg(QStringLiteral(KELDRO_VERSION)),
               MsgKind::Information, mbOK, mbOK);
}

void TfKeldro::mHelpKeysClick(QObject*) {
    PauseForScreenReader();
    MessageDlg(tr("Keys"), board_text::KeysHelp(), MsgKind::Information, mbOK, mbOK);
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "files/TypedIniFile.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int NoPosition = -60;
constexpr int VisibleStrip = 20;

QSize PrimaryScreenSize() {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->geometry().size() : QSize(800, 600);
}

// The screen whose free area is nearest to Point (the one holding it, if any).
const QScreen* NearestScreen(QPoint Point) {
    const QScreen* Best = QGuiApplication::primaryScreen();
    qint64 BestDistance = -1;
    for (const QScreen* S : QGuiApplication::screens()) {
        const QRect R = S->availableGeometry();
        const qint64 Dx = qMax(0, qMax(R.left() - Point.x(), Point.x() - R.right()));
        const qint64 Dy = qMax(0, qMax(R.top() - Point.y(), Point.y() - R.bottom()));
        const qint64 Distance = Dx * Dx + Dy * Dy;
        if (BestDistance < 0 || Distance < BestDistance) {
            Best = S;
            BestDistance = Distance;
        }
    }
    return Best;
}

} // namespace

void WindowPosition::LoadFrom(const TypedIniFile& IniFile, const QString& Name) {
    const QSize Screen = PrimaryScreenSize();
    X = IniFile.ReadIntegerLims(Name, u"X"_s, NoPosition, NoPosition,
                                Screen.width() - VisibleStrip);
    FHasValues = X != NoPosition;
    Y = IniFile.ReadIntegerLims(Name, u"Y"_s, 0, 0, Screen.height() - VisibleStrip);
}

void WindowPosition::SaveTo(TypedIniFile& IniFile, const QString& Name) {
    IniFile.WriteInteger(Name, u"X"_s, X);
    IniFile.WriteInteger(Name, u"Y"_s, Y);
}

void WindowPosition::Load(const TypedIniFile& IniFile) {
    if (FControl)
        LoadFrom(IniFile, FControl->objectName());
}

void WindowPosition::Save(TypedIniFile& IniFile) {
    if (FControl)
        SaveTo(IniFile, FControl->objectName());
}

void WindowPosition::TakePosition() {
    if (!FControl)
        return;
    FHasValues = true;
    // A window's position is that of its inside, which every window manager
    // gives back as it was set; the frame around it is the manager's to place.
    const QPoint P = FControl->isWindow() ? FControl->geometry().topLeft() : FControl->pos();
    X = P.x();
    Y = P.y();
}

bool WindowPosition::ApplyPosition() {
    if (!FControl || !FHasValues)
        return false;
    if (!FControl->isWindow()) {
        FControl->move(qMax(X, 0), qMax(Y, 0));
        return true;
    }
    // Wholly on the nearest screen, with room above for the title bar; a
    // window larger than the screen keeps its top left corner on it.
    QRect R(QPoint(X, Y), FControl->size());
    if (const QScreen* S = NearestScreen(R.center())) {
        const QRect Free = S->availableGeometry();
        const int Title = FControl->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int Top = qMin(Free.top() + Title, Free.bottom());
        R.moveLeft(qMax(Free.left(), qMin(R.left(), Free.right() + 1 - R.width())));
        R.moveTop(qMax(Top, qMin(R.top(), Free.bottom() + 1 - R.height())));
    }
    // The inside goes where it stood: set as geometry, not moved as a frame.
    FControl->setGeometry(R);
    return true;
}

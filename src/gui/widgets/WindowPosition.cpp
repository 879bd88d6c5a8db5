// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPosition.h"

#include <QGuiApplication>
#include <QScreen>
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
    // A window's position is that of its frame; a child's that of itself.
    const QPoint P = FControl->isWindow() ? FControl->frameGeometry().topLeft() : FControl->pos();
    X = P.x();
    Y = P.y();
}

bool WindowPosition::ApplyPosition() {
    if (!FControl || !FHasValues)
        return false;
    FControl->move(qMax(X, 0), qMax(Y, 0));
    return true;
}

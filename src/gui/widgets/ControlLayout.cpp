// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ControlLayout.h"

#include <QWidget>

namespace {

// Only the left edge changes; the top and the size stay.
void SetLeft(QWidget* C, int Left) {
    // Coordinates are relative to the parent widget, so controls placed against each other need
    // the same parent.
    C->move(Left, C->y());
}

} // namespace

int WideGap() {
    return 2 * GapUnit;
}

int ExtraWideGap() {
    return 4 * GapUnit;
}

int RightEdge(const QWidget* C) {
    // The first pixel past the widget: x 10 and width 50 give 60, where QRect::right() would give
    // 59.
    return C->x() + C->width();
}

void PlaceAfter(const QWidget* A, QWidget* B) {
    SetLeft(B, RightEdge(A) + GapUnit);
}

void PlaceAfterWide(const QWidget* A, QWidget* B) {
    SetLeft(B, RightEdge(A) + WideGap());
}

void PlaceAdjacent(const QWidget* A, QWidget* B) {
    SetLeft(B, RightEdge(A));
}

void RowButtons(const QList<QWidget*>& Buttons) {
    // Goes left to right because each step reads the position just set. With the first at 10 and
    // widths 30 and 40, the next ones land at 44 and 88.
    for (qsizetype I = 1; I < Buttons.size(); ++I)
        PlaceAfter(Buttons[I - 1], Buttons[I]);
}

void AlignLefts(const QList<QWidget*>& Controls, int X) {
    for (QWidget* C : Controls)
        SetLeft(C, X);
}

void RightAlignLabels(const QList<QWidget*>& Labels, int X) {
    // Uses the present width, so captions must have their final size first.
    for (QWidget* L : Labels)
        SetLeft(L, X - L->width());
}

int MaxLabelWidth(const QList<QWidget*>& Labels) {
    int Result = 0;
    for (const QWidget* L : Labels)
        Result = qMax(Result, L->width());
    return Result;
}

void EnableControls(const QList<QWidget*>& Controls, bool Enabled) {
    for (QWidget* C : Controls)
        C->setEnabled(Enabled);
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

// Horizontal layout of captions, boxes and buttons computed at run time, because
// translated captions and fonts change their widths. Only left edges move.

constexpr int GapUnit = 4;
int WideGap();      // 2 gap units
int ExtraWideGap(); // 4 gap units

// Left edge + width.
int RightEdge(const QWidget* C);
// B starts one gap unit after A.
void PlaceAfter(const QWidget* A, QWidget* B);
// B starts two gap units after A.
void PlaceAfterWide(const QWidget* A, QWidget* B);
// B starts right at A's right edge.
void PlaceAdjacent(const QWidget* A, QWidget* B);
// The first button stays; each following one starts one gap unit after the one before.
void RowButtons(const QList<QWidget*>& Buttons);
// Every control's left edge becomes X.
void AlignLefts(const QList<QWidget*>& Controls, int X);
// Every label's right edge becomes X.
void RightAlignLabels(const QList<QWidget*>& Labels, int X);
// The widest label's width; 0 for none.
int MaxLabelWidth(const QList<QWidget*>& Labels);
void EnableControls(const QList<QWidget*>& Controls, bool Enabled);

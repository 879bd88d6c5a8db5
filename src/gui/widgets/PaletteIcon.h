// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The program's icon Name from its bitmaps (":/icons/png/<Name>-<size>.png"),
// every size there is.
QIcon BitmapIcon(const QString& Name);

// The program's icon Name drawn for the palette in use: an
// icon drawn only in dark strokes (the letter-case and link tools) is drawn
// light when the palette is dark, hues kept, so it stays readable on a dark
// tool bar. Coloured icons with light parts of their own are drawn as they are.
// The palette is looked at each time the icon is painted.
QIcon PaletteIcon(const QString& Name);

// True when Colour is the dark one of a palette's window and text colours.
bool IsDarkPalette(const QColor& Window);

// Image with every dark pixel made as light as it was dark, when all its
// visible pixels are dark; otherwise Image unchanged.
QImage LightenDarkStrokes(const QImage& Image);

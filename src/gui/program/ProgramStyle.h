// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The desktop's style, with the standard icons the window shows from its first
// frame drawn by the program: the overflow arrows of menu and tool bars and a
// box's clear button. The style's own are image files whose reading makes the
// toolkit load and ask every image plugin, which costs start-up its time and
// memory for icons drawn a few pixels wide.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option = nullptr,
                       const QWidget* Widget = nullptr) const override;
};

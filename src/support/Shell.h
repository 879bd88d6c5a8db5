// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;

// Asks the desktop to open FileName (a file path or a web address) with its
// associated program; true when the desktop accepted it. Shows nothing.
bool ShellOpen(const QString& FileName);

// Opens a web address typed by the user: only http, https and ftp; a text without
// a scheme gets "https://". Anything else is refused with a message; returns
// whether it was handed to the desktop.
bool OpenWebAddress(const QString& Text);

// Appends "..." to a menu entry's caption.
void AddEllipsis(QAction* Item);

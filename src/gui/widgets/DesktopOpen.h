// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

class QAction;

// Asks the desktop to open the existing local file FileName with its associated
// program; true when the desktop accepted it. Shows nothing. A name that is no
// existing file is never taken for an address: false.
bool ShellOpen(const QString& FileName);

// The address OpenWebAddress would open for Text (surrounding blanks ignored): an
// http, https or ftp address with a host; a text without a scheme gets "https://"
// ("example.org:8080/x" counts as having none). Invalid when Text is empty or
// names any other scheme (javascript:, file:, mailto:, a drive letter...).
QUrl WebAddressToOpen(const QString& Text);

// Opens a web address typed by the user (see WebAddressToOpen). Anything else is
// refused with a warning, and so is an address the desktop has no program for;
// returns whether the desktop accepted the address. This is the only way field
// text reaches the desktop.
bool OpenWebAddress(const QString& Text);

// Hands Url to the desktop; when no program takes it, says so in a warning.
// Returns whether the desktop accepted it. Callers decide what may be opened.
bool OpenOnDesktop(const QUrl& Url);

// Appends "..." to a menu entry's caption.
void AddEllipsis(QAction* Item);

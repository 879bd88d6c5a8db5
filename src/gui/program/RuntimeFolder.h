// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder where a running copy keeps what only this user may reach: its lock
// and the socket that later starts talk to.
class RuntimeFolder {
public:
    // The user's runtime folder when it is a folder of this user that nobody else
    // may enter; otherwise a folder of that kind made for the purpose in the
    // user's cache folder, one per machine. Empty when neither can be had; Problem
    // then says why.
    static QString Find(QString* Problem = nullptr);
    // True when Path is a folder owned by this user with no access for others.
    static bool IsPrivate(const QString& Path);
    // The folder made when the runtime folder cannot be used.
    static QString FallbackPath();
};

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>

#include "reliability/FaultKit.h"
#include "support/FakePlatform.h"

// A user of a program kept in a temporary folder. Without APPDATA it is a
// portable copy and the user's files go to <root>/alice/; with it, to
// <root>/config/citomat/.
struct TempUser {
    QTemporaryDir Root;
    FakePlatform P;
    explicit TempUser(bool AppData = false) {
        const QString Exe = Root.filePath(QStringLiteral("citomat"));
        WriteBytes(Exe, QByteArray());
        P.Windows = false;
        P.Exe = Exe;
        if (AppData) {
            P.Vars[QStringLiteral("APPDATA")] = Root.filePath(QStringLiteral("config"));
            P.Vars[QStringLiteral("PROGRAMFILES")] = Root.path();
        } else {
            WriteBytes(Root.filePath(QStringLiteral("portable")), QByteArray());
            P.Vars[QStringLiteral("PROGRAMFILES")] = QStringLiteral("/nonexistent");
        }
    }
    // A file of the user's folder (without APPDATA).
    QString File(const QString& Name) const {
        return Root.filePath(QStringLiteral("alice/") + Name);
    }
};

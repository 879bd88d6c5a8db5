// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <clocale>

// Puts the process in the user's language as a session would: LANGUAGE names it,
// and the locale is the language's own where it is installed. A fresh Debian has
// no generated locale but the built-in C.UTF-8; glibc ignores LANGUAGE only under
// the plain "C" locale, so C.UTF-8 carries LANGUAGE just as well.
// gettext keeps the translations it has looked up until the locale changes, and
// setting the locale already in force is no change, so the switch passes through
// "C" first.
inline QByteArray UseLanguage(const QByteArray& Language, const QByteArray& Locale) {
    qputenv("LANGUAGE", Language);
    std::setlocale(LC_ALL, "C");
    for (const QByteArray& Name : {Locale, QByteArray("C.UTF-8")}) {
        if (!Name.isEmpty() && std::setlocale(LC_ALL, Name.constData()))
            return Name;
    }
    return {};
}

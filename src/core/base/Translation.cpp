// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Translation.h"

#include <QFile>
#include <clocale>
#include <libintl.h>

namespace {
constexpr const char* Domain = "citomat";
}

QString tr_(const char* Text) {
    return QString::fromUtf8(dgettext(Domain, Text));
}

void InitTranslations(const QString& LocaleDir) {
    // A user locale that is not generated on this machine leaves the "C" locale,
    // under which gettext ignores the language. C.UTF-8 always exists and honours
    // LANGUAGE, which is then taken from the locale variables when unset.
    if (!setlocale(LC_ALL, "")) {
        setlocale(LC_ALL, "C.UTF-8");
        if (qEnvironmentVariableIsEmpty("LANGUAGE")) {
            for (const char* Name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
                const QByteArray Value = qgetenv(Name).split('.').first();
                if (!Value.isEmpty()) {
                    qputenv("LANGUAGE", Value);
                    break;
                }
            }
        }
    }
    bindtextdomain(Domain, QFile::encodeName(LocaleDir).constData());
    bind_textdomain_codeset(Domain, "UTF-8");
}

QString FormatS(const QString& Pattern, std::initializer_list<QString> Args) {
    QString Result;
    Result.reserve(Pattern.size());
    auto Arg = Args.begin();
    qsizetype From = 0;
    for (;;) {
        const qsizetype At = Pattern.indexOf(QLatin1String("%s"), From);
        if (At < 0 || Arg == Args.end()) {
            Result += QStringView(Pattern).mid(From);
            return Result;
        }
        Result += QStringView(Pattern).mid(From, At - From);
        Result += *Arg++;
        From = At + 2;
    }
}

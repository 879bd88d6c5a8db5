// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Translation.h"

#include <QFile>
#include <clocale>
#include <cstring>
#include <libintl.h>

namespace {

constexpr const char* Domain = "citomat";

QString GLocaleDir;

bool IsPlainC(const char* Locale) {
    return !Locale || std::strcmp(Locale, "C") == 0 || std::strcmp(Locale, "POSIX") == 0;
}

// "de_DE.UTF-8@euro" -> {"de_DE", "de"}: the names a catalogue may be filed under.
QStringList CandidateNames(QString Name) {
    Name = Name.section(u'@', 0, 0).section(u'.', 0, 0);
    QStringList Names;
    if (!Name.isEmpty())
        Names.append(Name);
    const QString Base = Name.section(u'_', 0, 0);
    if (!Base.isEmpty() && Base != Name)
        Names.append(Base);
    return Names;
}

} // namespace

QString tr_(const char* Text) {
    return QString::fromUtf8(dgettext(Domain, Text));
}

QString trn_(const char* Singular, const char* Plural, qint64 Count) {
    // The catalogue's plural rule takes the size of the count, whatever its sign.
    const qint64 Size = Count < 0 ? -Count : Count;
    return QString::fromUtf8(dngettext(Domain, Singular, Plural, static_cast<unsigned long>(Size)));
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
    } else if (IsPlainC(setlocale(LC_MESSAGES, nullptr)) &&
               !qEnvironmentVariableIsEmpty("LANGUAGE") && qEnvironmentVariableIsEmpty("LC_ALL") &&
               qEnvironmentVariableIsEmpty("LC_MESSAGES") && qEnvironmentVariableIsEmpty("LANG")) {
        // No locale named at all, yet a language asked for: gettext would ignore
        // it under the plain "C" locale, which here is only the absence of a choice.
        setlocale(LC_ALL, "C.UTF-8");
    }
    GLocaleDir = LocaleDir;
    bindtextdomain(Domain, QFile::encodeName(LocaleDir).constData());
    bind_textdomain_codeset(Domain, "UTF-8");
}

QStringList InterfaceLanguageNames() {
    // The catalogue look-up ignores every language under the plain "C" locale.
    const char* Messages = setlocale(LC_MESSAGES, nullptr);
    if (GLocaleDir.isEmpty() || IsPlainC(Messages))
        return {};
    QStringList Asked = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    if (Asked.isEmpty())
        Asked.append(QString::fromLocal8Bit(Messages));
    for (const QString& Language : std::as_const(Asked)) {
        const QStringList Names = CandidateNames(Language);
        for (const QString& Name : Names)
            if (QFile::exists(GLocaleDir + u'/' + Name + u"/LC_MESSAGES/citomat.mo"))
                return Names;
    }
    return {};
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

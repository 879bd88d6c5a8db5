// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SystemPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOperatingSystemVersion>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Answers the platform questions from Qt, the environment and, on Unix, the account database.
// Whether the system counts as Windows is settled at compile time by Q_OS_WIN. The executable
// override is the only state; it is shared by all instances and ExecutablePath looks at it first.
QString GExecutableOverride;

} // namespace

OsVersionInfo SystemPlatform::OsVersion() const {
    // Off Windows this record goes back with its defaults, so Ok stays false.
    OsVersionInfo V;
#ifdef Q_OS_WIN
    const QOperatingSystemVersion Os = QOperatingSystemVersion::current();
    V.Ok = true;
    V.Kind = OsVersionInfo::okNT;
    V.Major = Os.majorVersion();
    V.Minor = Os.minorVersion();
#endif
    return V;
}

bool SystemPlatform::IsWindows() const {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString SystemPlatform::Env(const QString& Name) const {
    QString Value = qEnvironmentVariable(Name.toLocal8Bit().constData());
    // A HOME that is set but empty falls back too; other names come back empty.
    if (Value.isEmpty() && Name == u"HOME"_s)
        Value = QDir::homePath();
    return Value;
}

QString SystemPlatform::UserName() const {
    QString Name = qEnvironmentVariable("USER");
    // The sources are tried in turn until one gives a name, and the fixed text at the end keeps
    // the result from ever being empty.
    if (Name.isEmpty())
        Name = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (Name.isEmpty()) {
        // getpwuid returns null when the user id has no account entry.
        if (const passwd* Pw = getpwuid(geteuid()))
            Name = QString::fromLocal8Bit(Pw->pw_name);
    }
#endif
    if (Name.isEmpty())
        Name = u"user"_s;
    return Name;
}

bool SystemPlatform::IsCdRomDrive(const QString& /*Path*/) const {
    // Drive letters and their types exist on Windows only.
    return false;
}

void SystemPlatform::SetExecutablePathOverride(const QString& Path) {
    GExecutableOverride = Path;
}

QString SystemPlatform::ExecutablePath() const {
    if (!GExecutableOverride.isEmpty())
        return GExecutableOverride;
    // applicationFilePath needs an application object. Before one exists, the /proc link is
    // resolved instead, which gives an empty path where that link does not exist.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

QLocale::Language SystemPlatform::InterfaceLanguage() const {
    return QLocale::system().language();
}

QString SystemPlatform::ShortDateFormat() const {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

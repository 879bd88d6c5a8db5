// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_UNIX
bool IsPrivateFolder(const QString& Path, bool FollowLinks) {
    const QByteArray Native = QFile::encodeName(Path);
    struct stat St {};
    const int Rc = FollowLinks ? ::stat(Native.constData(), &St) : ::lstat(Native.constData(), &St);
    return Rc == 0 && S_ISDIR(St.st_mode) && St.st_uid == ::geteuid() && (St.st_mode & 077) == 0;
}

QString HomeFolder() {
    const QString Home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(Home))
        return Home;
    const passwd* Pw = ::getpwuid(::geteuid());
    return Pw && Pw->pw_dir ? QFile::decodeName(Pw->pw_dir) : QString();
}
#endif

// The machine's name as part of a file name: homes shared between machines must
// not let copies on two machines take each other for the running one.
QString PlainHostName() {
    QString Plain;
    for (const QChar C : QSysInfo::machineHostName().left(32)) {
        const bool Keep = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') ||
                          (C >= u'0' && C <= u'9') || C == u'-' || C == u'.';
        Plain += Keep ? C : u'_';
    }
    return Plain.isEmpty() ? u"local"_s : Plain;
}

} // namespace

bool RuntimeFolder::IsPrivate(const QString& Path) {
#ifdef Q_OS_UNIX
    return QDir::isAbsolutePath(Path) && IsPrivateFolder(Path, true);
#else
    Q_UNUSED(Path);
    return false;
#endif
}

QString RuntimeFolder::FallbackPath() {
#ifdef Q_OS_UNIX
    QString Cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(Cache)) {
        const QString Home = HomeFolder();
        if (Home.isEmpty())
            return {};
        Cache = Home + u"/.cache"_s;
    }
    return QDir::cleanPath(Cache) + u"/citomat-run-"_s + PlainHostName();
#else
    return {};
#endif
}

QString RuntimeFolder::Find(QString* Problem) {
    QString Ignored;
    QString& Why = Problem ? *Problem : Ignored;
    Why.clear();
#ifdef Q_OS_UNIX
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivate(Runtime))
        return QDir::cleanPath(Runtime);

    const QString Fallback = FallbackPath();
    if (Fallback.isEmpty()) {
        Why = u"no runtime folder and no home folder"_s;
        return {};
    }
    QDir().mkpath(QFileInfo(Fallback).path());
    const QByteArray Native = QFile::encodeName(Fallback);
    if (::mkdir(Native.constData(), 0700) != 0 && errno != EEXIST) {
        Why = u"cannot create %1: %2"_s.arg(Fallback, QString::fromLocal8Bit(strerror(errno)));
        return {};
    }
    // An existing one is not trusted as found: whatever another user could put
    // there while it was open to them would stay there.
    if (!IsPrivateFolder(Fallback, false)) {
        Why = u"%1 is not a folder of this user closed to others"_s.arg(Fallback);
        return {};
    }
    return Fallback;
#else
    Why = u"not available on this system"_s;
    return {};
#endif
}

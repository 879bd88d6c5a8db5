// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/MessageSink.h"
#include "base/Platform.h"
#include "base/Translation.h"

using namespace Qt::StringLiterals;

namespace {

QString WithDelimiter(const QString& Dir) {
    return Dir.endsWith(u'/') || Dir.endsWith(u'\\') ? Dir : Dir + u'/';
}

} // namespace

WinVersion GetWinVersion() {
    const OsVersionInfo V = CurrentPlatform().OsVersion();
    if (!V.Ok)
        return wvUnknown;
    switch (V.Kind) {
    case OsVersionInfo::okWin9x:
        if (V.Major == 4 && V.Minor == 0)
            return wvWin95;
        if (V.Major == 4 && V.Minor == 10)
            return V.CsdVersion.size() >= 2 && V.CsdVersion.at(1) == u'A' ? wvWin98SE : wvWin98;
        if (V.Major == 4 && V.Minor == 90)
            return wvWinME;
        return wvUnknown;
    case OsVersionInfo::okNT:
        if (V.Major <= 4)
            return wvWinNT;
        if (V.Major == 5 && V.Minor == 0)
            return wvWin2000;
        if (V.Major == 5 && V.Minor == 1)
            return wvWinXP;
        if (V.Major == 6 && V.Minor == 0)
            return wvWinVista;
        if (V.Major == 6)
            return wvWin7;
        return wvUnknown;
    case OsVersionInfo::okWin32s:
    case OsVersionInfo::okOther:
        break;
    }
    return wvUnknown;
}

namespace {

// An XDG base folder: the variable when it holds an absolute path (a relative
// one is to be ignored), else Fallback under the home folder.
QString XdgFolder(const Platform& P, const QString& Variable, const QString& Fallback) {
    const QString Value = P.Env(Variable);
    if (QDir::isAbsolutePath(Value))
        return WithDelimiter(Value);
    return WithDelimiter(P.Env(u"HOME"_s)) + Fallback;
}

// Off Windows: the XDG folders wherever the program is installed; APPDATA, when
// set, still wins; a file named "portable" beside the executable keeps the files
// beside it, in a folder named after the user. That folder is where every earlier
// build kept them when run from anywhere but its install prefix, so it is still
// used, as it is, while the new configuration folder does not exist yet: nothing
// is moved and nothing the user has is left behind.
void UnixFolders(const Platform& P, const QString& ApplicationPath, QString& AppData,
                 QString& DataPath) {
    const QString UserFolder = ApplicationPath + P.UserName() + u'/';
    if (!ApplicationPath.isEmpty() && QFileInfo::exists(ApplicationPath + u"portable"_s)) {
        AppData = DataPath = UserFolder;
        return;
    }
    const QString AppDataVar = P.Env(u"APPDATA"_s);
    if (!AppDataVar.isEmpty()) {
        AppData = DataPath = WithDelimiter(AppDataVar) + u"citomat/"_s;
    } else {
        AppData = XdgFolder(P, u"XDG_CONFIG_HOME"_s, u".config/"_s) + u"citomat/"_s;
        DataPath = XdgFolder(P, u"XDG_DATA_HOME"_s, u".local/share/"_s) + u"citomat/"_s;
    }
    if (!ApplicationPath.isEmpty() && QFileInfo(UserFolder).isDir() && !QFileInfo::exists(AppData))
        AppData = DataPath = UserFolder;
}

} // namespace

void GetAppFolders(QString& ApplicationPath, QString& ApplicationName, QString& AppData,
                   WinVersion& WinVersion, QString* DataPath) {
    const Platform& P = CurrentPlatform();
    const QFileInfo Exe(QFileInfo(P.ExecutablePath()).absoluteFilePath());
    if (!P.ExecutablePath().isEmpty() && Exe.exists() && Exe.isFile()) {
        ApplicationPath = WithDelimiter(Exe.absolutePath());
        ApplicationName = Exe.completeBaseName();
    } else {
        ApplicationPath.clear();
        ApplicationName.clear();
    }

    WinVersion = GetWinVersion();
    if (!P.IsWindows()) {
        QString Data;
        UnixFolders(P, ApplicationPath, AppData, Data);
        if (DataPath)
            *DataPath = Data;
        return;
    }
    const QString UserFolder = ApplicationPath + P.UserName() + u'/';
    switch (WinVersion) {
    case wvWin2000:
    case wvWinXP:
    case wvWinVista:
    case wvWin7:
        AppData = WithDelimiter(P.Env(u"APPDATA"_s)) + ApplicationName + u'/';
        break;
    case wvWinNT:
        AppData = WithDelimiter(P.Env(u"USERPROFILE"_s)) + ApplicationName + u'/';
        break;
    default:
        AppData = UserFolder;
        break;
    }

    // A program outside the programs folder is a portable copy: it keeps its data
    // beside itself, in a folder named after the user.
    const QString ProgramFiles = P.Env(u"PROGRAMFILES"_s);
    if (ProgramFiles.isEmpty() || !ApplicationPath.contains(ProgramFiles, Qt::CaseSensitive))
        AppData = UserFolder;
    if (DataPath)
        *DataPath = AppData;
}

bool CreateDirMess(const QString& Dir) {
    if (QDir().mkpath(Dir))
        return true;
    MessError(FormatS(tr_("Error on creation\r\n%s"), {Dir}));
    return false;
}

bool IsOnCDROM(const QString& Path) {
    return CurrentPlatform().IsCdRomDrive(Path.left(2));
}

bool CheckFileWritable(const QString& FileName) {
    const QFileInfo Info(FileName); // follows a symbolic link
    if (!Info.exists())
        return true;
    const bool ReadOnly = !(Info.permissions() & QFileDevice::WriteOwner) || !Info.isWritable();
    if (!ReadOnly)
        return true;
    if (IsOnCDROM(FileName)) {
        MessWarning(FormatS(tr_("File\r\n%s\r\nis into CD: it can't change only-read attribute"),
                            {FileName}));
        return false;
    }
    if (!AskYesNo(FormatS(tr_("File\r\n%s\r\nhas only-read attribute. Change the protection?"),
                          {FileName})))
        return false;
    const QString Target = Info.canonicalFilePath();
    if (!QFile::setPermissions(Target, QFile::permissions(Target) | QFileDevice::WriteOwner))
        return false;
    return QFileInfo(Target).isWritable();
}

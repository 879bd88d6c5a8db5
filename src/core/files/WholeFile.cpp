// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/Translation.h"

namespace {

// Follows FileName through its symbolic links to the entry they lead to. Empty,
// with Reason set, when a link leads nowhere: writing there would make a file
// wherever the link points, outside the folder the program looked in.
QString FinalTarget(const QString& FileName, QString& Reason) {
    QFileInfo Info(FileName);
    for (int Hops = 0; Info.isSymLink(); ++Hops) {
        if (Hops == 40) {
            Reason = tr_("it is a symbolic link that leads round in a circle");
            return QString();
        }
        Info.setFile(Info.symLinkTarget());
    }
    if (Info.filePath() != FileName && !Info.exists()) {
        Reason =
            FormatS(tr_("it is a symbolic link to %s, which does not exist"), {Info.filePath()});
        return QString();
    }
    return Info.filePath();
}

// An existing entry other than a file or a folder (follows a symbolic link).
bool IsPipeOrDevice(const QString& FileName) {
    const QFileInfo Info(FileName);
    return Info.exists() && !Info.isFile() && !Info.isDir();
}

} // namespace

QString ReadWholeFile(const QString& FileName, QByteArray& Bytes) {
    Bytes.clear();
    QString LinkReason;
    if (FinalTarget(FileName, LinkReason).isEmpty() && !LinkReason.isEmpty())
        return LinkReason;
    if (IsPipeOrDevice(FileName))
        return tr_("it is not a regular file");
    const QString TooLarge = tr_("it is larger than 64 MiB");
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        return F.errorString();
    if (F.size() > MaxWholeFileSize)
        return TooLarge;
    // In pieces, up to the limit: a file that grew after the size check is
    // still refused, and a small file holds no more than its size.
    return ReadLimited(F, MaxWholeFileSize, Bytes);
}

QString ReadLimited(QIODevice& Device, qint64 Limit, QByteArray& Bytes) {
    Bytes.clear();
    const QString TooLarge =
        FormatS(tr_("it is larger than %s MiB"), {QString::number(Limit / (1024 * 1024))});
    qint64 Expected = -1;
    if (!Device.isSequential()) {
        Expected = Device.size() - Device.pos();
        if (Expected > Limit)
            return TooLarge;
        // One byte more, so that the end is seen without growing the buffer.
        Bytes.reserve(qsizetype(Expected) + 1);
    }
    constexpr qint64 Piece = 4 * 1024 * 1024;
    qint64 Have = 0;
    for (;;) {
        qint64 Room = std::min(Piece, Limit + 1 - Have);
        if (Bytes.capacity() > Have)
            Room = std::min(Room, qint64(Bytes.capacity()) - Have);
        else
            Bytes.reserve(qsizetype(std::min(std::max(Have + Room, 2 * Have), Limit + 1)));
        Bytes.resize(qsizetype(Have + Room));
        const qint64 Got = Device.read(Bytes.data() + Have, Room);
        if (Got < 0) {
            Bytes.clear();
            return Device.errorString();
        }
        Have += Got;
        Bytes.resize(qsizetype(Have));
        if (Have > Limit) {
            Bytes.clear();
            return TooLarge;
        }
        if (Got == 0)
            break;
    }
    if (Expected >= 0 && Have < Expected) {
        Bytes.clear();
        return tr_("it became shorter while it was read");
    }
    return QString();
}

QString PlainFileName(const QString& FileName) {
    if (FileName.isEmpty() || FileName.startsWith(u'/'))
        return FileName;
    return QStringLiteral("./") + FileName;
}

QString WriteWholeFile(const QString& FileName, QByteArrayView Bytes) {
    // A link stays a link: the file it leads to is the one replaced.
    QString LinkReason;
    const QString Target = FinalTarget(FileName, LinkReason);
    if (Target.isEmpty())
        return LinkReason.isEmpty() ? tr_("no file name is set") : LinkReason;
    // Renaming a new file over a pipe or a device would put a plain file in its
    // place (for root, even in /dev).
    if (IsPipeOrDevice(Target))
        return tr_("it is not a regular file");
#ifdef Q_OS_UNIX
    struct stat Old {};
    const bool Existed = ::stat(QFile::encodeName(Target).constData(), &Old) == 0;
#endif
    // Unbuffered, so that each write reaches the file at once: a write cut short
    // by a full disk says nothing, the next one gives the system's reason, and no
    // bytes wait for commit(), which would rename over the old file even when
    // writing them failed.
    QSaveFile F(Target);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return F.errorString();
#ifdef Q_OS_UNIX
    if (Existed) {
        // The new file takes the old one's place, so it takes its owner and
        // access rights too (an owner other than this process's is kept only
        // where the system lets this process give it, as for an administrator).
        const int Fd = F.handle();
        if ((Old.st_uid != ::geteuid() || Old.st_gid != ::getegid()) &&
            ::fchown(Fd, Old.st_uid, Old.st_gid) != 0) {
            // Not allowed: the file becomes this user's, as any new file would.
        }
        if (::fchmod(Fd, Old.st_mode & 07777) != 0) {
            // The new file keeps the rights it was made with.
        }
    }
#endif
    qsizetype Done = 0;
    while (Done < Bytes.size()) {
        const qint64 Written = F.write(Bytes.data() + Done, Bytes.size() - Done);
        if (Written <= 0) {
            const QString Reason = F.errorString();
            F.cancelWriting();
            return Reason;
        }
        Done += Written;
    }
    if (!F.commit())
        return F.errorString();
    return QString();
}

bool WriteAll(QIODevice& Device, QByteArrayView Bytes) {
    for (qsizetype Pos = 0; Pos < Bytes.size();) {
        const qint64 Written = Device.write(Bytes.data() + Pos, Bytes.size() - Pos);
        if (Written <= 0)
            return false;
        Pos += Written;
    }
    return true;
}

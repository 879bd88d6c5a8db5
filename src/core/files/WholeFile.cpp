// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "base/Translation.h"

namespace {

// An existing entry other than a file or a folder (follows a symbolic link).
bool IsPipeOrDevice(const QString& FileName) {
    const QFileInfo Info(FileName);
    return Info.exists() && !Info.isFile() && !Info.isDir();
}

} // namespace

QString ReadWholeFile(const QString& FileName, QByteArray& Bytes) {
    Bytes.clear();
    if (IsPipeOrDevice(FileName))
        return tr_("it is not a regular file");
    const QString TooLarge = tr_("it is larger than 64 MiB");
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly))
        return F.errorString();
    if (F.size() > MaxWholeFileSize)
        return TooLarge;
    // One byte beyond the limit, in case the file grew after the size check.
    QByteArray Read = F.read(MaxWholeFileSize + 1);
    if (F.error() != QFileDevice::NoError)
        return F.errorString();
    if (Read.size() > MaxWholeFileSize)
        return TooLarge;
    Bytes = std::move(Read);
    return QString();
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
    // Renaming a new file over a pipe or a device would put a plain file in its
    // place (for root, even in /dev).
    if (IsPipeOrDevice(FileName))
        return tr_("it is not a regular file");
    // Unbuffered, so that each write reaches the file at once: a write cut short
    // by a full disk says nothing, the next one gives the system's reason, and no
    // bytes wait for commit(), which would rename over the old file even when
    // writing them failed.
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return F.errorString();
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

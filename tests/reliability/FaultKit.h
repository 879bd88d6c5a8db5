// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real failures for the reliability tests: a full file system, a file size
// limit, a device and a pipe where a file is expected. They work for root too,
// whom permissions do not stop.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The file's bytes; a null array when it cannot be read.
inline QByteArray ReadBytes(const QString& Path) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return QByteArray();
    return F.readAll();
}

inline bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size() && F.flush();
}

// Every entry of a folder, hidden ones included, sorted.
inline QStringList Entries(const QString& Dir) {
    return QDir(Dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// True for a character device or a pipe at Path (not followed through a link).
inline bool IsSpecial(const QString& Path, mode_t Type) {
    struct stat St {};
    return ::lstat(QFile::encodeName(Path).constData(), &St) == 0 && (St.st_mode & S_IFMT) == Type;
}

// A device that accepts no byte, as /dev/full does, made at Path: the system's
// own stays out of reach of a faulty writer. False when this process may not.
inline bool MakeFullDevice(const QString& Path) {
    return ::mknod(QFile::encodeName(Path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

// A device that never ends, as /dev/zero.
inline bool MakeZeroDevice(const QString& Path) {
    return ::mknod(QFile::encodeName(Path).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

inline bool MakePipe(const QString& Path) {
    return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
}

// Mounts made from now on are seen by this process and its children only, and
// vanish with it. False when the process may not mount.
inline bool PrivateMounts() {
    static const bool Done = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return Done;
}

// A small file system mounted at a folder: put the files it should hold there,
// then Fill() takes the rest of its room, so that any further write fails with
// "No space left on device".
class FullDiskMount {
public:
    explicit FullDiskMount(const QString& Dir) : FDir(Dir) {
        QDir().mkpath(Dir);
        FMounted = PrivateMounts() && ::mount("tmpfs", QFile::encodeName(Dir).constData(), "tmpfs",
                                              MS_NOSUID, "size=256k,mode=0755") == 0;
    }
    ~FullDiskMount() {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir).constData(), MNT_DETACH);
    }
    FullDiskMount(const FullDiskMount&) = delete;
    FullDiskMount& operator=(const FullDiskMount&) = delete;

    bool Mounted() const { return FMounted; }
    void Fill() {
        QFile F(FDir + QStringLiteral("/filler"));
        if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray Block(4096, 'f');
        while (F.write(Block) == Block.size()) {
        }
        // The last partial block.
        while (F.write(Block.constData(), 1) == 1) {
        }
    }

private:
    QString FDir;
    bool FMounted = false;
};

// A limit on the size of any file this process writes, for its lifetime: a
// write beyond it fails with "File too large", as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        rlimit Small = FSaved;
        Small.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &Small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // For a child process, between fork and exec.
    static void Apply(rlim_t Bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit Small{};
        ::getrlimit(RLIMIT_FSIZE, &Small);
        Small.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &Small);
    }

private:
    rlimit FSaved{};
    void (*FOldHandler)(int) = SIG_DFL;
};

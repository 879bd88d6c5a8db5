// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Errors that abandon a user's request: the caller shows Message() and the
// request changes nothing.
//
// The rule for errors:
// - The core throws only a CitomatError, and only where a request cannot go on:
//   IndexError when a language or a template name the request needs is missing,
//   FileError when a whole-file write failed. It never shows the error itself.
//   Worker threads hand what they throw to the thread that started them, which
//   throws it again once they have stopped.
// - Work that fails as a matter of course returns what happened instead of
//   throwing: file reads and writes (ReadWholeFile, WriteWholeFile) return the
//   reason, imports and conversions return their results with what was not
//   placed or kept. A few core steps that ask or warn the user (folder
//   creation, lifting a read-only attribute) go through the message seam.
// - The GUI catches CitomatError in the handler of the user's action (a button,
//   a menu entry, closing the window) and shows Message() in a box; the command
//   line catches it in its command runner, prints it and exits with status 1.
//   Errors are caught there only, never dropped silently; the command line's own
//   usage and input failures are an exception type of its own, caught by the
//   same runner.
class CitomatError : public std::exception {
public:
    explicit CitomatError(QString message)
        : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// An index outside a list: no language selected, a record without template name.
class IndexError : public CitomatError {
public:
    using CitomatError::CitomatError;
};

// A file that could not be read or written, with the system's reason.
class FileError : public CitomatError {
public:
    using CitomatError::CitomatError;
};

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Errors that abandon a user's request: the caller shows Message() and the
// request changes nothing. Index errors (no language, no template name) and
// file errors (a write that failed) are the two kinds the program raises.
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

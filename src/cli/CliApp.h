// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QIODevice;

// Exit statuses of the command-line tool.
enum CliStatus {
    csOk = 0,
    csError = 1,   // the request could not be done (unknown language, bad authors, ...)
    csUsage = 2,   // the command line itself is wrong
    csNoMatch = 3, // import found no citation it knows; cite found nothing
};

// Runs the command-line tool on Args (without the program name), reading UTF-8
// from In and writing UTF-8 to Out and Err. Returns the exit status.
int RunCli(const QStringList& Args, QIODevice& In, QIODevice& Out, QIODevice& Err);

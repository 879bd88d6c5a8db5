// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>

class CliArgs;
class QIODevice;
class TemplateSet;

// The "cite" command: looks an identifier (DOI, ISBN, PubMed id, web address)
// up and prints the citation, or with --json one object with the record, the
// citation and the labels the edition has no place for. Args are the
// command's own arguments, parsed; Load gives the template set, read from the
// file named (empty: the tool's usual choice), and may throw as the tool's own
// loading does; a wrong command line throws CliFailure. Returns the exit
// status: 0 found, 1 failed (offline, timed out, an unusable identifier or
// answer), 3 not found, after writing the message to Err (and, with --json,
// the outcome to Out).
int RunCiteCommand(const CliArgs& Args,
                   const std::function<const TemplateSet&(const QString&)>& Load, QIODevice& Out,
                   QIODevice& Err);

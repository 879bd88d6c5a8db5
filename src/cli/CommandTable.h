// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"

// The tool's commands with their options and exit statuses, in the order the
// overview lists them.
const QList<CliCommand>& CliCommands();

// The command named Name, or none.
const CliCommand* FindCliCommand(const QString& Name);

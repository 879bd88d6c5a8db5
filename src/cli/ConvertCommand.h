// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class CliArgs;
class QIODevice;
class TemplateSet;

// The "convert" command: Args are the command's own arguments, parsed. Returns
// the exit status (0 done, 1 input or output error, 2 usage error) after writing
// its messages and report to Err (or the report to the file it names).
int RunConvertCommand(const CliArgs& Args, const TemplateSet& Set, QIODevice& In, QIODevice& Out,
                      QIODevice& Err);

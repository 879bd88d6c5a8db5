// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliConvert.h"

#include <QIODevice>

int RunConvert(const QStringList& /*Args*/, const TTemplateSet& /*Set*/, QIODevice& /*In*/,
               QIODevice& /*Out*/, QIODevice& Err) {
    Err.write("citomat-cli: convert is not available yet\n");
    return 2;
}

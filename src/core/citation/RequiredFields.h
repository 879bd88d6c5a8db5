// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "citation/CiteKind.h"

class CitationRecord;

// The fields a citation of each kind cannot be created without: the window's
// form refuses Create/copy while one of them is empty, and the command line's
// render refuses to print it. Kinds without a form of their own require nothing.

// The labels Kind requires, in the order they are checked.
const QStringList& RequiredLabels(CiteKind Kind);

// True when Kind requires Label.
bool IsRequiredLabel(CiteKind Kind, const QString& Label);

// The labels of Values' kind whose text is empty, in the order they are checked.
// A text of spaces counts as written, as in the form.
QStringList MissingRequired(const CitationRecord& Values);

// The message for a required input left empty, naming it by Name.
QString NeedsSomethingWritten(const QString& Name);

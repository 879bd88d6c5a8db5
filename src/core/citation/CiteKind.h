// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Source kinds, by the tab index the rest of the program uses.
enum CiteKind { ckWeb = 0, ckJournal = 1, ckBook = 2, ckNews = 3 };
constexpr int CiteKindCount = 4;
// Author rows a record stages before they go into an author table.
constexpr int PreGridRows = 9;

// Prefix of the kind's template sections ("CiteWeb", "CiteJournal", ...).
QString KindPrefix(CiteKind Kind);
// Short name used on the command line ("web", "journal", "book", "news").
QString KindName(CiteKind Kind);
// The kind of a short name, or -1.
int KindFromName(const QString& Name);
// The kind's field labels in record order. Values, the template file's keys and
// the form's field controls are all matched to labels by this position.
const QStringList& KindLabels(CiteKind Kind);

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Source kinds. The first four are the form's tabs, by tab index; the kinds
// after them are read, translated and converted, but have no form of their own.
enum CiteKind {
    ckWeb = 0,
    ckJournal = 1,
    ckBook = 2,
    ckNews = 3,
    ckCitation,
    ckMagazine,
    ckEncyclopedia,
    ckPressRelease,
    ckConference,
    ckThesis,
    ckReport,
    ckAVMedia,
};
constexpr int CiteKindCount = 12;
// The kinds the window has a form (a tab) for.
constexpr int FormKindCount = 4;
// Author rows a record stages at least; import adds rows as a citation needs.
constexpr int PreGridRows = 9;

// Prefix of the kind's template sections ("CiteWeb", "CiteJournal", ...).
QString KindPrefix(CiteKind Kind);
// Short name used on the command line ("web", "journal", "book", "news", ...).
QString KindName(CiteKind Kind);
// The kind of a short name, or -1.
int KindFromName(const QString& Name);
// The kind's field labels in record order. Values, the template file's keys and
// the form's field controls are all matched to labels by this position. The
// first four kinds begin with the labels they have always had, so that older
// template files keep their meaning; the fields added since follow.
const QStringList& KindLabels(CiteKind Kind);
// Position of the kind's first label added after its own; the labels from it
// on are written after the kind's own writing order.
int FirstAddedLabel(CiteKind Kind);
// The labels every kind gained after the first four kinds' own, in order.
const QStringList& AddedLabels();
// True for a label whose value is a date, which conversion writes in the
// target edition's date format.
bool IsDateLabel(QStringView Label);
// True for a label whose value is a web address ("url", "archiveurl",
// "chapterurl"; the hyphenated spellings too): rendering escapes it as an
// address.
bool IsUrlLabel(QStringView Label);

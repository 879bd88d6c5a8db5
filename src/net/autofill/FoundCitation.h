// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

#include "citation/CiteKind.h"

// One person or organisation a source names, as the source gives it.
struct FoundName {
    QString Last;  // family name, particles ("van", "de") included
    QString First; // given names, a suffix such as "Jr." after a comma
    QString Whole; // an organisation, or a name the source gives only whole

    bool IsWhole() const { return Last.isEmpty() && First.isEmpty(); }
    bool IsEmpty() const { return IsWhole() && Whole.isEmpty(); }
    bool operator==(const FoundName&) const = default;
};

// What a source found about one work, in no edition's vocabulary yet.
//
// Values are held by the labels of KindLabels(Kind) ("title", "journal",
// "volume", "pages", "doi", "isbn", "pmid", "publisher", "location", "url",
// ...). Dates are ISO (yyyy, yyyy-MM or yyyy-MM-dd), a language is its ISO 639-1
// code ("de"), so each edition can write them its own way.
struct FoundCitation {
    // One of the four kinds the form offers.
    CiteKind Kind = ckWeb;
    // Label and value, in the order they were found; a label appears once.
    QList<std::pair<QString, QString>> Fields;
    QList<FoundName> Authors;
    QList<FoundName> Editors;
    // The source ends its list of editors with "et al.": more editors than named.
    bool EditorsEtAl = false;
    // Where each value came from, by label ("authors" and "editors" for the
    // names): the source and its own name for it, as "Crossref: container-title"
    // or "page: citation_title".
    QList<std::pair<QString, QString>> Origins;

    // Sets Label to Value (trimmed) unless Label already has a value or Value
    // is blank: the first, most trusted source of a value wins.
    void Set(const QString& Label, const QString& Value, const QString& Origin);
    // Replaces the value of Label, also when it has one.
    void Replace(const QString& Label, const QString& Value, const QString& Origin);
    QString Get(const QString& Label) const;
    QString OriginOf(const QString& Label) const;
    bool IsEmpty() const { return Fields.isEmpty() && Authors.isEmpty() && Editors.isEmpty(); }

    // The record as the command line's --json gives it, and read back from it:
    // {"kind": "journal", "fields": {label: value, ...} in order, "authors":
    // [{"last", "first"} or {"name"}], "editors": [...], "origins": {label: origin}},
    // "order": the labels in the order found, and "editors_et_al": true when set.
    QJsonObject ToJson() const;
    static FoundCitation FromJson(const QJsonObject& Object);
};

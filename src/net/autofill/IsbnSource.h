// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include "autofill/AutofillSource.h"

struct FetchResult;

// A book's record by its ISBN, from Open Library: the Books API (jscmd=data),
// which names the authors, then the edition record (/isbn/{isbn}.json), which
// adds what the first leaves out (language, edition, series) and stands in for
// it when it fails; the edition record's authors are read from its statement
// of responsibility ("by_statement"), which saves a request per author. Only
// when neither knows the ISBN is it not found.
//
// The number of pages is the book's length ("totalpages"), not cited pages.
class IsbnSource : public AutofillSource {
    Q_OBJECT

public:
    using AutofillSource::AutofillSource;
    void Start(const Identifier& Id) override;

    // Adds what a Books API entry (jscmd=data) gives to Citation.
    static void AddBooksEntry(FoundCitation& Citation, const QJsonObject& Entry);
    // Adds what an edition record gives to Citation (values it has win).
    static void AddEditionRecord(FoundCitation& Citation, const QJsonObject& Record);
    // The authors a statement of responsibility names: "F. Scott Fitzgerald.",
    // "William Gibson ; traduit de l'américain par Jean Bonnefoy.".
    static QList<FoundName> NamesOfStatement(const QString& Statement);

private:
    static void AddPublication(FoundCitation& Citation, const QJsonObject& Object,
                               const QString& From);
    void OnBooks(const FetchResult& Result);
    void OnEdition(const FetchResult& Result);

    QString FIsbn;
    FoundCitation FCitation;
    AutofillOutcome FBooksFailure; // Result Found when the Books API answered
    bool FBooksNotFound = false;
};

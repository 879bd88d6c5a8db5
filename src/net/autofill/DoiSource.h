// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include "autofill/AutofillSource.h"

struct FetchResult;

// A DOI's record: asked of the DOI resolver as CSL-JSON (content negotiation,
// which the registration agency's own service answers after a redirect), and,
// when the resolver cannot give it, of the Crossref works API.
//
// The work's type decides the kind: articles, preprints and records without a
// container of their own are journal articles; books, reports and theses are
// books; chapters, conference papers and reference entries are a chapter of
// the book (the proceedings) that holds them, since that book has the
// publisher, the place and the ISBN; datasets and web posts are web pages; a
// newspaper article is news.
class DoiSource : public AutofillSource {
    Q_OBJECT

public:
    using AutofillSource::AutofillSource;
    void Start(const Identifier& Id) override;

    // The citation a CSL-JSON record or a Crossref works "message" describes;
    // Origin names the source in the origins ("CSL-JSON", "Crossref").
    static FoundCitation FromRecord(const QJsonObject& Record, const QString& Origin);

private:
    void OnResolver(const FetchResult& Result);
    void OnCrossref(const FetchResult& Result);
    void AskCrossref();

    QString FDoi;
    bool FResolverNotFound = false;
};

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include "autofill/AutofillSource.h"

struct FetchResult;

// A PubMed id's record, from the E-utilities' esummary (JSON).
//
// Authors come as "Family Initials" ("Ydenberg CA") and are written with the
// initials as the English-language wiki writes them ("C. A."). The journal is
// the full name NLM gives, in title case and without the place NLM adds to tell
// journals of one name apart ("Molecular biology of the cell" gives "Molecular
// Biology of the Cell", "Cytoskeleton (Hoboken, N.J.)" gives "Cytoskeleton"):
// editors cite a journal by its proper title, and the NLM abbreviation is kept
// only where no full name is given. Abbreviated page ranges are written out
// with an en dash ("1208-18" gives "1208–1218"). PubMed's closing full stop is
// not part of the title.
class PubMedSource : public AutofillSource {
    Q_OBJECT

public:
    using AutofillSource::AutofillSource;
    void Start(const Identifier& Id) override;

    // The citation of the summary Summary (one entry of esummary's "result").
    static FoundCitation FromSummary(const QJsonObject& Summary);
    // "Family Initials" as a name ("van der Berg JH" gives "van der Berg",
    // "J. H.").
    static FoundName NameOfAuthor(const QString& Name);
    // The NLM full journal name as a title.
    static QString JournalTitle(const QString& FullName);

private:
    void OnSummary(const FetchResult& Result);

    QString FPmid;
};

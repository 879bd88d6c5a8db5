// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "autofill/AutofillSource.h"

struct FetchResult;

// A web page's own description of what it is: fetches the page and reads its
// metadata (citation_* tags, schema.org JSON-LD, Dublin Core, Open Graph and
// Twitter tags, then the <title>), in that order of trust; see ReadPageMetadata.
class WebPageSource : public AutofillSource {
    Q_OBJECT

public:
    using AutofillSource::AutofillSource;
    void Start(const Identifier& Id) override;

private:
    // How a fetch of a page ends as an autofill outcome.
    static AutofillOutcome OutcomeOf(const FetchResult& Result);
    void OnFetched(const FetchResult& Result);
};

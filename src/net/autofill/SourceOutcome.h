// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outcomes the sources report, made the same way by each.

#include "autofill/AutofillSource.h"

struct FetchResult;

// Found, with Citation.
AutofillOutcome FoundOutcome(const FoundCitation& Citation);
// The outcome a fetch that brought no record ends a lookup with: offline,
// timed out, not found (404 or 410), cancelled, or failed (any other status,
// a bad redirect, an answer too large).
AutofillOutcome OutcomeOfFetch(const FetchResult& Result);
// Failed: an answer came but is not the record the service promises.
AutofillOutcome UnreadableOutcome(const FetchResult& Result);

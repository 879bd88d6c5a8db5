// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/SourceOutcome.h"

#include "http/HttpFetcher.h"

using namespace Qt::StringLiterals;

// Turns a citation or a fetch result into the outcome a lookup reports. The two functions that
// take a fetch result name the final address's host as the service, while this one sees no fetch
// and leaves the service to its caller. An empty citation becomes NotFound, so Found from here
// comes with some content.
AutofillOutcome FoundOutcome(const FoundCitation& Citation) {
    AutofillOutcome Outcome;
    Outcome.Result = Citation.IsEmpty() ? AutofillOutcome::NotFound : AutofillOutcome::Found;
    Outcome.Citation = Citation;
    return Outcome;
}

AutofillOutcome OutcomeOfFetch(const FetchResult& Result) {
    AutofillOutcome Outcome;
    Outcome.Service = Result.FinalUrl.host();
    Outcome.Detail = Result.Detail;
    switch (Result.State) {
    // Found here speaks of the fetch alone, as no citation is attached; a caller that could not
    // use the answer overwrites the result.
    case FetchResult::Ok:
        Outcome.Result = AutofillOutcome::Found;
        break;
    case FetchResult::NotFound:
        Outcome.Result = AutofillOutcome::NotFound;
        break;
    case FetchResult::Offline:
        Outcome.Result = AutofillOutcome::Offline;
        break;
    case FetchResult::TimedOut:
        Outcome.Result = AutofillOutcome::TimedOut;
        break;
    case FetchResult::Cancelled:
        Outcome.Result = AutofillOutcome::Cancelled;
        break;
    case FetchResult::HttpError:
        Outcome.Result = AutofillOutcome::Failed;
        // Replaces the network layer's words, so a 503 reads "HTTP status 503".
        Outcome.Detail = u"HTTP status %1"_s.arg(Result.Status);
        break;
    // These four share one result; the detail copied above is what still tells them apart.
    case FetchResult::TooLarge:
    case FetchResult::BadRedirect:
    case FetchResult::TooManyRedirects:
    case FetchResult::Failed:
        Outcome.Result = AutofillOutcome::Failed;
        break;
    }
    return Outcome;
}

AutofillOutcome UnreadableOutcome(const FetchResult& Result) {
    AutofillOutcome Outcome;
    Outcome.Result = AutofillOutcome::Failed;
    Outcome.Service = Result.FinalUrl.host();
    Outcome.Detail = u"the answer is not the record asked for"_s;
    return Outcome;
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/WebPageSource.h"

#include "autofill/PageMetadata.h"
#include "http/HttpFetcher.h"

using namespace Qt::StringLiterals;

namespace {

// True for a type that holds a page's markup; an answer that names no type is
// looked at, unless its bytes begin as a PDF does.
bool IsPageType(const QByteArray& ContentType, const QByteArray& Body) {
    const QByteArray Type = ContentType.left(ContentType.indexOf(';')).trimmed().toLower();
    if (Type.isEmpty())
        return !Body.startsWith("%PDF-");
    return Type == "text/html" || Type == "application/xhtml+xml";
}

} // namespace

void WebPageSource::Start(const Identifier& Id) {
    // Get cancels a fetch still running and reports that before it returns. Cutting the old
    // connection first keeps that Cancelled from being taken for the end of this lookup.
    Fetcher().disconnect(this);
    Fetcher().Get(QUrl(Id.Value), "text/html,application/xhtml+xml");
    // Connected after Get, which reports the end of an earlier fetch at once.
    connect(&Fetcher(), &HttpFetcher::Finished, this, &WebPageSource::OnFetched);
}

void WebPageSource::OnFetched(const FetchResult& Result) {
    // One answer ends one lookup, so a later fetch on the same fetcher does not reach this source
    // until Start connects it again.
    Fetcher().disconnect(this);
    emit Finished(OutcomeOf(Result));
}

// Failures return early from the switch with their own result; only a whole 2xx answer goes on to
// have its type checked and its metadata read.
AutofillOutcome WebPageSource::OutcomeOf(const FetchResult& Result) {
    AutofillOutcome Outcome;
    Outcome.Detail = Result.Detail;
    switch (Result.State) {
    case FetchResult::Ok:
        break;
    case FetchResult::NotFound:
        Outcome.Result = AutofillOutcome::NotFound;
        return Outcome;
    case FetchResult::Offline:
        Outcome.Result = AutofillOutcome::Offline;
        return Outcome;
    case FetchResult::TimedOut:
        Outcome.Result = AutofillOutcome::TimedOut;
        return Outcome;
    case FetchResult::Cancelled:
        Outcome.Result = AutofillOutcome::Cancelled;
        return Outcome;
    case FetchResult::HttpError:
        Outcome.Result = AutofillOutcome::Failed;
        Outcome.Detail = u"HTTP status %1"_s.arg(Result.Status);
        return Outcome;
    // Too large, badly redirected, redirected too often or failed otherwise: the detail set above
    // says which.
    default:
        Outcome.Result = AutofillOutcome::Failed;
        return Outcome;
    }
    if (!IsPageType(Result.ContentType, Result.Body)) {
        Outcome.Result = AutofillOutcome::NotACitation;
        // An empty type is refused only when the body begins as a PDF does, which is why the
        // message can name a PDF file in that case.
        Outcome.Detail = u"the address gives %1, not a web page"_s.arg(QString::fromLatin1(
            Result.ContentType.isEmpty() ? QByteArray("a PDF file") : Result.ContentType));
        return Outcome;
    }
    Outcome.Citation = ReadPageMetadata(Result.Body, Result.ContentType, Result.FinalUrl);
    // A title is the least a citation needs. Without one the result is NotACitation, even if the
    // page gave a date or authors.
    if (Outcome.Citation.Get(u"title"_s).isEmpty()) {
        Outcome.Result = AutofillOutcome::NotACitation;
        Outcome.Detail = u"the page names no title"_s;
        return Outcome;
    }
    Outcome.Result = AutofillOutcome::Found;
    Outcome.Service = Result.FinalUrl.host();
    return Outcome;
}

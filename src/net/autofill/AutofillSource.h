// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "autofill/FoundCitation.h"
#include "autofill/Identifier.h"
#include "http/ServiceAddresses.h"

class HttpFetcher;

// How asking a source ended.
struct AutofillOutcome {
    enum State {
        Found,        // Citation holds what the source gave
        NotFound,     // the source does not know the identifier
        NotACitation, // a web page with nothing that describes a work
        Offline,      // no connection to the service
        TimedOut,     // no answer within the time-out
        Failed,       // any other failure: an answer that cannot be read, an HTTP error, ...
        Cancelled,    // Cancel() was called
    };
    State Result = Failed;
    FoundCitation Citation;
    QString Detail;  // for the log and the command line's message, untranslated details
    QString Service; // the host that was asked last ("doi.org"), for the messages
    QString Problem; // for an identifier autofill cannot look up: why, translated
};

// One service that turns an identifier into a citation. Asynchronous: Start
// returns at once and Finished follows once (also for Cancel). A source may ask
// its service several times (a fallback, a second record); it uses its own
// fetcher, so the limits and manners of HttpFetcher hold for every request.
class AutofillSource : public QObject {
    Q_OBJECT

public:
    AutofillSource(const ServiceAddresses& Addresses, QObject* Parent = nullptr);
    ~AutofillSource() override;

    // Starts looking Id up; Id has the type the source serves.
    virtual void Start(const Identifier& Id) = 0;
    // Ends the lookup: Finished comes at once with Cancelled.
    virtual void Cancel();

    // The fetcher every request goes through (limits, User-Agent, contact).
    HttpFetcher& Fetcher() { return *FFetcher; }
    const ServiceAddresses& Addresses() const { return FAddresses; }

signals:
    void Finished(const AutofillOutcome& Outcome);

private:
    ServiceAddresses FAddresses;
    HttpFetcher* FFetcher;
};

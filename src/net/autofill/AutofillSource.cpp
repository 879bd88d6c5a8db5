// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/AutofillSource.h"

#include "http/HttpFetcher.h"

// Gives each source its own fetcher, owned as a child object, and a shared way to cancel.
AutofillSource::AutofillSource(const ServiceAddresses& Addresses, QObject* Parent)
    : QObject(Parent), FAddresses(Addresses), FFetcher(new HttpFetcher(this)) {
    FFetcher->SetContact(Addresses.Contact);
}

AutofillSource::~AutofillSource() = default;

void AutofillSource::Cancel() {
    // Disconnected first, so the fetcher's reaction to Cancel cannot produce a second Finished.
    FFetcher->disconnect(this);
    FFetcher->Cancel();
    AutofillOutcome Outcome;
    Outcome.Result = AutofillOutcome::Cancelled;
    emit Finished(Outcome);
}

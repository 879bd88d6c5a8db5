// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/Autofill.h"

#include <QEventLoop>
#include <QTimer>

#include "autofill/DoiSource.h"
#include "autofill/IsbnSource.h"
#include "autofill/PubMedSource.h"
#include "autofill/WebPageSource.h"
#include "base/Translation.h"
#include "http/HttpFetcher.h"

using namespace Qt::StringLiterals;

// Runs one lookup at a time by handing the parsed identifier to a source object made for its kind.
// Start creates and connects the source, the source's Finished arrives in Done, and Done releases
// it and passes the outcome on. FSource marks the running lookup and is null between lookups.
// FindAndWait wraps the same path in a local event loop, and Message turns an outcome into a
// sentence.
Autofill::Autofill(const ServiceAddresses& Addresses, QObject* Parent)
    : QObject(Parent), FAddresses(Addresses) {}

Autofill::~Autofill() {
    if (FSource) {
        // Cut first, so that nothing the source emits while being deleted can reach Done on an
        // object in destruction.
        FSource->disconnect(this);
        delete FSource;
    }
}

void Autofill::Start(const QString& Text) {
    // The old lookup reports Cancelled through Finished before the new one begins.
    if (FSource)
        Cancel();
    const Identifier Id = Identifier::Parse(Text);
    AutofillSource* Source = nullptr;
    switch (Id.Kind) {
    case Identifier::Doi:
        Source = new DoiSource(FAddresses, this);
        break;
    case Identifier::Isbn:
        Source = new IsbnSource(FAddresses, this);
        break;
    case Identifier::Pmid:
        Source = new PubMedSource(FAddresses, this);
        break;
    case Identifier::WebAddress:
        Source = new WebPageSource(FAddresses, this);
        break;
    case Identifier::None:
        break;
    }
    if (!Source) {
        AutofillOutcome Outcome;
        Outcome.Result = AutofillOutcome::Failed;
        Outcome.Problem = Id.Problem;
        // Reported as every other outcome is, after the call has returned.
        QTimer::singleShot(0, this, [this, Outcome] { emit Finished(Outcome); });
        return;
    }
    // Zero keeps the fetcher's own time-out. It has to be set before the source starts, or the
    // first request would miss it.
    if (FTimeoutMs > 0)
        Source->Fetcher().SetTimeoutMs(FTimeoutMs);
    FSource = Source;
    connect(Source, &AutofillSource::Finished, this, &Autofill::Done);
    Source->Start(Id);
}

void Autofill::Cancel() {
    if (!FSource)
        return;
    // The source answers Cancelled at once, through Done.
    FSource->Cancel();
}

void Autofill::Done(const AutofillOutcome& Outcome) {
    AutofillSource* Source = FSource;
    // Cleared before Finished is emitted, so a receiver sees IsBusy as false and can call Start at
    // once.
    FSource = nullptr;
    if (Source) {
        Source->disconnect(this);
        // The source is still inside its own emit here, so deleting it directly would destroy an
        // object whose code is running.
        Source->deleteLater();
    }
    emit Finished(Outcome);
}

AutofillOutcome Autofill::FindAndWait(const QString& Text) {
    AutofillOutcome Result;
    QEventLoop Loop;
    const QMetaObject::Connection Connection =
        connect(this, &Autofill::Finished, &Loop, [&](const AutofillOutcome& Outcome) {
            Result = Outcome;
            Loop.quit();
        });
    Start(Text);
    // A quit before exec has no effect, so the outcome must arrive after Start returns; an
    // immediate report for an unknown identifier would leave this loop waiting.
    Loop.exec();
    disconnect(Connection);
    return Result;
}

QString Autofill::Message(const AutofillOutcome& Outcome, const QString& Text) {
    const QString Service = Outcome.Service.isEmpty() ? tr_("the service") : Outcome.Service;
    const QString What = Text.trimmed();
    switch (Outcome.Result) {
    case AutofillOutcome::Found:
        return {};
    case AutofillOutcome::NotFound:
        return FormatS(tr_("%s was not found at %s"), {What, Service});
    case AutofillOutcome::NotACitation:
        return FormatS(tr_("The page %s does not describe a work that can be cited"), {What});
    case AutofillOutcome::Offline:
        return FormatS(tr_("Cannot reach %s: the computer seems to be offline"), {Service});
    case AutofillOutcome::TimedOut:
        return FormatS(tr_("%s did not answer in time"), {Service});
    case AutofillOutcome::Cancelled:
        return tr_("The lookup was cancelled");
    case AutofillOutcome::Failed:
        break;
    }
    // Only Failed gets this far. The translated Problem wins, and the technical Detail is added in
    // brackets only without one.
    if (!Outcome.Problem.isEmpty())
        return Outcome.Problem;
    if (Outcome.Detail.isEmpty())
        return FormatS(tr_("%s gave no answer that can be used"), {Service});
    return FormatS(tr_("%s gave no answer that can be used (%s)"), {Service, Outcome.Detail});
}

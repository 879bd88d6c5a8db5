// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/DoiSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include "autofill/FoundText.h"
#include "autofill/SourceOutcome.h"
#include "http/HttpFetcher.h"
#include "text/LanguageNames.h"

using namespace Qt::StringLiterals;

namespace {

// Looks a DOI up in two stages and turns the JSON answer into a citation. Start asks the resolver
// and OnResolver takes its record if it has a title; otherwise, unless the request timed out or
// was cancelled, AskCrossref sends a second request that ends in OnCrossref. Both answers go
// through FromRecord, which picks a shape from the work's type and places the fields by it. The
// two requests share one fetcher, so each handler disconnects before anything else is asked, and
// FDoi and FResolverNotFound carry the state between them.
const QByteArray CslJson = "application/vnd.citationstyles.csl+json";

// Finer than the citation kinds: Book and Chapter both become ckBook but fill the title from
// different fields.
enum class Shape { Article, Book, Chapter, Web, News };

// The lists are matched exactly, including case. For a type in none of them, a container title
// means an article, else an ISBN means a book, else the work is a web page.
Shape ShapeOfType(const QString& Type, const QJsonObject& Record) {
    static const QStringList Articles{
        u"journal-article"_s,  u"article-journal"_s, u"posted-content"_s, u"article"_s,
        u"article-magazine"_s, u"journal-issue"_s,   u"peer-review"_s};
    static const QStringList Books{u"book"_s,           u"monograph"_s,    u"edited-book"_s,
                                   u"reference-book"_s, u"book-set"_s,     u"book-series"_s,
                                   u"proceedings"_s,    u"report"_s,       u"report-series"_s,
                                   u"thesis"_s,         u"dissertation"_s, u"standard"_s};
    static const QStringList Chapters{
        u"chapter"_s,    u"book-chapter"_s,        u"book-section"_s,     u"book-part"_s,
        u"book-track"_s, u"proceedings-article"_s, u"paper-conference"_s, u"reference-entry"_s,
        u"entry"_s,      u"entry-encyclopedia"_s,  u"entry-dictionary"_s};
    static const QStringList Webs{u"dataset"_s, u"post"_s,      u"post-weblog"_s,
                                  u"webpage"_s, u"component"_s, u"software"_s};
    if (Articles.contains(Type))
        return Shape::Article;
    if (Books.contains(Type))
        return Shape::Book;
    if (Chapters.contains(Type))
        return Shape::Chapter;
    if (Webs.contains(Type))
        return Shape::Web;
    if (Type == u"article-newspaper"_s)
        return Shape::News;
    // A type of no list: what the record holds decides.
    if (!FirstText(Record.value(u"container-title"_s)).isEmpty())
        return Shape::Article;
    if (!FirstText(Record.value(u"ISBN"_s)).isEmpty())
        return Shape::Book;
    return Shape::Web;
}

// The identifier of Type ("print") among the typed list, else the first.
QString Preferred(const QJsonObject& Record, const QString& Key, const QString& TypedKey) {
    // With a typed list of electronic "1111-1111" and print "2222-2222", the print number is
    // returned although it comes second.
    for (const QJsonValue& Item : Record.value(TypedKey).toArray())
        if (Item.toObject().value(u"type"_s).toString() == u"print"_s)
            return Item.toObject().value(u"value"_s).toString();
    return FirstText(Record.value(Key));
}

// Builds a name from its parts when there is a family name, else takes the first non-empty of
// "literal", "name" and "given" as a whole name. Entries with no usable text are skipped.
QList<FoundName> Names(const QJsonValue& Value, bool* EtAl = nullptr) {
    QList<FoundName> List;
    for (const QJsonValue& Item : Value.toArray()) {
        const QJsonObject O = Item.toObject();
        const QString Family = O.value(u"family"_s).toString().trimmed();
        FoundName N;
        if (Family.isEmpty()) {
            N.Whole = O.value(u"literal"_s).toString().trimmed();
            if (N.Whole.isEmpty())
                N.Whole = O.value(u"name"_s).toString().trimmed();
            if (N.Whole.isEmpty())
                N.Whole = O.value(u"given"_s).toString().trimmed();
        } else {
            QStringList Particles;
            // The dropping particle comes first, so "de" and "la" are passed on as "de la".
            for (const char* Key : {"dropping-particle", "non-dropping-particle"})
                if (const QString P = O.value(QLatin1String(Key)).toString().trimmed();
                    !P.isEmpty())
                    Particles.append(P);
            N = NameFromParts(Family, O.value(u"given"_s).toString(), Particles.join(u' '),
                              O.value(u"suffix"_s).toString());
        }
        if (N.IsEmpty())
            continue;
        // Lower case without spaces makes "Et al." and "et al" comparable as "etal." and "etal".
        // Such an entry is no person, so it only sets the flag, if the caller gave one, and stays
        // out of the list.
        const QString Plain = N.Whole.toLower().remove(u' ');
        if (N.IsWhole() && (Plain == u"etal."_s || Plain == u"etal"_s)) {
            if (EtAl)
                *EtAl = true;
            continue;
        }
        List.append(N);
    }
    return List;
}

QString DateOf(const QJsonValue& Value) {
    // Qt's at(0) on an empty array gives an undefined value, whose toArray is empty, so a missing
    // date at any level ends as an empty Parts.
    const QJsonArray Parts = Value.toObject().value(u"date-parts"_s).toArray().at(0).toArray();
    auto Part = [&](int I) {
        const QJsonValue V = Parts.at(I);
        // Date parts may be numbers or strings; 2019 and "2019" give the same year.
        return V.isString() ? V.toString().toInt() : V.toInt();
    };
    if (Parts.isEmpty() || Parts.at(0).isNull())
        return {};
    // Zero stands for a part that is absent: [2019, 5] is passed as 2019, 5, 0.
    return IsoDate(Part(0), Parts.size() > 1 ? Part(1) : 0, Parts.size() > 2 ? Part(2) : 0);
}

bool IsDoiAddress(const QString& Address) {
    const QString Host = QUrl(Address).host().toLower();
    return Host == u"doi.org"_s || Host == u"dx.doi.org"_s;
}

} // namespace

FoundCitation DoiSource::FromRecord(const QJsonObject& R, const QString& Origin) {
    FoundCitation C;
    const QString Type = R.value(u"type"_s).toString();
    const Shape S = ShapeOfType(Type, R);
    C.Kind = S == Shape::Article ? ckJournal
             : S == Shape::Web   ? ckWeb
             : S == Shape::News  ? ckNews
                                 : ckBook;
    // Labels where a value came from, such as "Crossref: title".
    auto From = [&](const char* Key) -> QString { return Origin + u": "_s + QLatin1String(Key); };

    QString Title = CleanTitle(FirstText(R.value(u"title"_s)));
    const QString Subtitle = CleanTitle(FirstText(R.value(u"subtitle"_s)));
    // A subtitle that is a sentence is a summary line some journals deposit,
    // not part of the title: it is kept apart.
    const bool Summary = Subtitle.endsWith(u'.') && Subtitle.count(u' ') > 5;
    // More than five spaces means at least seven words when they are single-spaced, so "A short
    // history." is still joined to the title.
    if (!Summary)
        Title = JoinSubtitle(Title, Subtitle);
    QString Container = CleanTitle(FirstText(R.value(u"container-title"_s)));
    // Preprints often name no container; the first institution's name then serves as the journal.
    if (Container.isEmpty() && Type == u"posted-content"_s)
        Container =
            FirstText(R.value(u"institution"_s).toArray().at(0).toObject().value(u"name"_s));
    const QString Publisher = R.value(u"publisher"_s).toString();

    switch (S) {
    case Shape::Article:
        C.Set(u"title"_s, Title, From("title"));
        C.Set(u"journal"_s, Container, From("container-title"));
        break;
    case Shape::Chapter:
        // The container is the book, so it takes the title and the work's own title moves to the
        // chapter.
        C.Set(u"title"_s, Container, From("container-title"));
        C.Set(u"chapter"_s, Title, From("title"));
        break;
    // The container is compared with the title after any subtitle was joined, and is left out as a
    // series when it only repeats it.
    case Shape::Book:
        C.Set(u"title"_s, Title, From("title"));
        // The collection a book belongs to.
        if (Container != Title)
            C.Set(u"series"_s, Container, From("container-title"));
        break;
    case Shape::Web:
        C.Set(u"title"_s, Title, From("title"));
        C.Set(u"booktitle"_s, Container, From("container-title"));
        break;
    case Shape::News:
        C.Set(u"title"_s, Title, From("title"));
        C.Set(u"work"_s, Container, From("container-title"));
        break;
    }
    if (Summary)
        C.Set(u"subtitle"_s, Subtitle, From("subtitle"));
    C.Set(u"date"_s, DateOf(R.value(u"issued"_s)), From("issued"));
    C.Set(u"volume"_s, FirstText(R.value(u"volume"_s)), From("volume"));
    C.Set(u"issue"_s, FirstText(R.value(u"issue"_s)), From("issue"));
    C.Set(u"pages"_s, PageRange(FirstText(R.value(u"page"_s))), From("page"));
    if (S == Shape::Book || S == Shape::Chapter)
        C.Set(u"edition"_s, FirstText(R.value(u"edition"_s)), From("edition"));
    // A publisher equal to the container would say the same thing twice, except for books and
    // chapters, where it is written regardless.
    if (Publisher != Container || S == Shape::Book || S == Shape::Chapter)
        C.Set(u"publisher"_s, Publisher, From("publisher"));
    C.Set(u"location"_s, R.value(u"publisher-location"_s).toString(), From("publisher-location"));
    if (S == Shape::Article || S == Shape::News)
        C.Set(u"issn"_s, Preferred(R, u"ISSN"_s, u"issn-type"_s), From("ISSN"));
    else
        C.Set(u"isbn"_s, Preferred(R, u"ISBN"_s, u"isbn-type"_s), From("ISBN"));
    C.Set(u"language"_s, LanguageCode(R.value(u"language"_s).toString()), From("language"));
    const QString Doi = R.value(u"DOI"_s).toString();
    C.Set(u"doi"_s, Doi, From("DOI"));
    // The resolver's own address says nothing the DOI does not.
    if (const QString Url = R.value(u"URL"_s).toString(); !IsDoiAddress(Url) || Doi.isEmpty())
        C.Set(u"url"_s, Url, From("URL"));

    C.Authors = Names(R.value(u"author"_s));
    // The name lists are assigned directly rather than through Set, so their origins are recorded
    // by hand.
    if (!C.Authors.isEmpty())
        C.Origins.append({u"authors"_s, From("author")});
    // Editors can be known only as "et al."; the flag alone is then enough to record an origin.
    C.Editors = Names(R.value(u"editor"_s), &C.EditorsEtAl);
    if (!C.Editors.isEmpty() || C.EditorsEtAl)
        C.Origins.append({u"editors"_s, From("editor")});
    return C;
}

void DoiSource::Start(const Identifier& Id) {
    FDoi = Id.Value;
    FResolverNotFound = false;
    // Drops the connection of an earlier lookup, which would otherwise deliver this answer to a
    // handler twice or to the wrong one.
    Fetcher().disconnect(this);
    connect(&Fetcher(), &HttpFetcher::Finished, this, &DoiSource::OnResolver);
    // Characters such as "?" and "#" must be encoded, or they would end the path and cut the DOI
    // short. The slash and the listed punctuation stay as they are: "10.1000/a#b" becomes
    // "10.1000/a%23b".
    Fetcher().Get(QUrl(Addresses().DoiResolver + u'/' +
                       QString::fromLatin1(QUrl::toPercentEncoding(FDoi, "/:;()"))),
                  CslJson);
}

void DoiSource::OnResolver(const FetchResult& Result) {
    // Needed before AskCrossref connects its own handler to the same fetcher; otherwise the second
    // answer would come back here too.
    Fetcher().disconnect(this);
    if (Result.IsOk()) {
        // Unreadable JSON gives a null document with an empty object, so FromRecord can run on it
        // and the test that follows rejects the result.
        const QJsonDocument Doc = QJsonDocument::fromJson(Result.Body);
        // A record without a title is an error message in JSON, not a work.
        const FoundCitation Found = FromRecord(Doc.object(), u"CSL-JSON"_s);
        if (Doc.isObject() && !FirstText(Doc.object().value(u"title"_s)).trimmed().isEmpty()) {
            AutofillOutcome Outcome = FoundOutcome(Found);
            Outcome.Service = Result.FinalUrl.host();
            emit Finished(Outcome);
            return;
        }
    }
    // These two end the lookup, while every other failure, Offline included, goes on to Crossref.
    if (Result.State == FetchResult::TimedOut || Result.State == FetchResult::Cancelled) {
        emit Finished(OutcomeOfFetch(Result));
        return;
    }
    // An agency without CSL-JSON, an unreachable resolver, an answer that is
    // not a record: the Crossref API may still know the DOI.
    FResolverNotFound = Result.State == FetchResult::NotFound;
    AskCrossref();
}

void DoiSource::AskCrossref() {
    connect(&Fetcher(), &HttpFetcher::Finished, this, &DoiSource::OnCrossref);
    Fetcher().Get(QUrl(Addresses().CrossrefApi + u"/works/"_s +
                       QString::fromLatin1(QUrl::toPercentEncoding(FDoi, "/:;()"))),
                  "application/json");
}

void DoiSource::OnCrossref(const FetchResult& Result) {
    Fetcher().disconnect(this);
    if (Result.IsOk()) {
        // A missing level gives an empty object instead of an error, so a single emptiness test
        // covers bad JSON and an answer without "message".
        const QJsonObject Message =
            QJsonDocument::fromJson(Result.Body).object().value(u"message"_s).toObject();
        if (!Message.isEmpty()) {
            AutofillOutcome Outcome = FoundOutcome(FromRecord(Message, u"Crossref"_s));
            Outcome.Service = Result.FinalUrl.host();
            emit Finished(Outcome);
        } else
            emit Finished(UnreadableOutcome(Result));
        return;
    }
    // The resolver's "not found" outweighs a Crossref failure such as an HTTP error, so the user
    // hears that the DOI is unknown. Offline and TimedOut are reported as they are, since Crossref
    // was then not really asked.
    if (FResolverNotFound && Result.State != FetchResult::Offline &&
        Result.State != FetchResult::TimedOut) {
        AutofillOutcome Outcome = OutcomeOfFetch(Result);
        Outcome.Result = AutofillOutcome::NotFound;
        emit Finished(Outcome);
        return;
    }
    emit Finished(OutcomeOfFetch(Result));
}

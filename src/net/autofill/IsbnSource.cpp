// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/IsbnSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include "autofill/FoundText.h"
#include "autofill/SourceOutcome.h"
#include "http/HttpFetcher.h"
#include "text/LanguageNames.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// "July 28, 2008", "2004", "Jan 1988", "1995-03": ISO as far as it goes; a
// text with only a year in it gives the year.
QString PublishDate(const QString& Text) {
    // Built on the first call and kept, with the month names in calendar order.
    static const DateReader Reader(
        {{u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s, u"June"_s, u"July"_s,
          u"August"_s, u"September"_s, u"October"_s, u"November"_s, u"December"_s}});
    if (const std::optional<WikiDate> D = Reader.Read(Text))
        return IsoDate(D->Year, D->Month, D->Day);
    // Years from 1500 to 2099 that stand alone; the word boundaries keep four digits of a longer
    // number from matching.
    static const QRegularExpression Year(u"\\b(1[5-9]\\d\\d|20\\d\\d)\\b"_s);
    const QRegularExpressionMatch M = Year.match(Text);
    return M.hasMatch() ? M.captured(1) : QString();
}

// The names of a list of {"name": ...} objects, or of plain strings.
QStringList NamesOf(const QJsonValue& Value) {
    // A missing key or a value that is no list gives an empty array here, so callers get an empty
    // list and need no check of their own.
    QStringList Names;
    for (const QJsonValue& Item : Value.toArray()) {
        const QString Name =
            Item.isString() ? Item.toString() : Item.toObject().value(u"name"_s).toString();
        if (!Name.trimmed().isEmpty())
            Names.append(Name.trimmed());
    }
    return Names;
}

QString Number(const QJsonValue& Value) {
    // Zero and negative numbers fall through to toString, which gives an empty string for a
    // number. A count sent as a string passes unchanged.
    if (Value.isDouble() && Value.toDouble() > 0)
        return QString::number(qint64(Value.toDouble()));
    return Value.toString();
}

// "First Orbit edition." gives "First Orbit": the template adds the word.
// Other full stops may end an abbreviation ("3. Aufl.") and stay.
QString Edition(QString Text) {
    // Takes the blanks or commas before the word along with it, so "2nd ed." gives "2nd". The
    // match is tied to the end of the text: an "ed" in the middle stays.
    static const QRegularExpression Word(u"[\\s,]*\\b(edition|ed)\\.?$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    Text = Text.trimmed();
    Text.remove(Word);
    return Text.trimmed();
}

QString TextOf(const QJsonValue& Value) {
    // The text may stand as a plain string or inside an object under "value".
    return Value.isObject() ? Value.toObject().value(u"value"_s).toString() : Value.toString();
}

} // namespace

// Narrows the statement step by step, then splits it into names. "by Ann Lee, Bob Ray, and Cy
// Orr." loses "by" and the full stop and gives three names.
QList<FoundName> IsbnSource::NamesOfStatement(const QString& Statement) {
    // What follows a ";" names translators, illustrators and the like.
    QString Authors = Statement.section(u';', 0, 0).simplified();
    static const QRegularExpression By(u"^(by|written by)\\s+"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    Authors.remove(By);
    // The closing full stop of the catalogue; an initial keeps its own.
    static const QRegularExpression Stop(u"(\\S{2,})\\.$"_s);
    // At least two non-blank characters must stand before the full stop, so "Fitzgerald." loses it
    // while "John F." keeps it.
    Authors.replace(Stop, u"\\1"_s);
    if (Authors.startsWith(u'[') && Authors.endsWith(u']'))
        Authors = Authors.mid(1, Authors.size() - 2);
    QList<FoundName> Names;
    // The longest form, a comma with "and", is tried first. With the plain comma ahead of it, "A,
    // B, and C" would leave "and C" as a name.
    static const QRegularExpression Separator(
        u"\\s*(?:,\\s*and\\s+|\\s+and\\s+|\\s*&\\s*|,\\s*)"_s);
    for (const QString& Part : Authors.split(Separator, Qt::SkipEmptyParts)) {
        const FoundName N = SplitDisplayName(Part);
        // "Jr." split off by the comma belongs to the name before it.
        if (N.IsWhole() && !Names.isEmpty() &&
            QRegularExpression(u"^(Jr|Sr)\\.?$"_s).match(N.Whole).hasMatch()) {
            // The full stop may have been taken off above as the statement's last character, so it
            // is put back: "Bob Ray, Jr." ends as the first name "Bob, Jr.".
            Names.last().First += u", "_s + N.Whole + (N.Whole.endsWith(u'.') ? u""_s : u"."_s);
            continue;
        }
        if (!N.IsEmpty())
            Names.append(N);
    }
    return Names;
}

// What both Open Library answers give under the same keys: title and
// subtitle, publishers, places and date of publication.
void IsbnSource::AddPublication(FoundCitation& C, const QJsonObject& O, const QString& From) {
    // Both answers pass through here, the Books API's first. A value already in the citation wins,
    // so the edition record fills gaps only.
    C.Set(u"title"_s,
          JoinSubtitle(O.value(u"title"_s).toString().trimmed(),
                       O.value(u"subtitle"_s).toString().trimmed()),
          From + u"title"_s);
    C.Set(u"publisher"_s, NamesOf(O.value(u"publishers"_s)).join(u", "_s), From + u"publishers"_s);
    C.Set(u"location"_s, NamesOf(O.value(u"publish_places"_s)).join(u", "_s),
          From + u"publish_places"_s);
    C.Set(u"date"_s, PublishDate(O.value(u"publish_date"_s).toString()), From + u"publish_date"_s);
}

void IsbnSource::AddBooksEntry(FoundCitation& C, const QJsonObject& E) {
    const QString From = u"Open Library: "_s;
    C.Kind = ckBook;
    AddPublication(C, E, From);
    C.Set(u"totalpages"_s, Number(E.value(u"number_of_pages"_s)), From + u"number_of_pages"_s);
    const QJsonObject Ids = E.value(u"identifiers"_s).toObject();
    // The 13-digit number is offered before the 10-digit one, and the first value set is the one
    // that stays.
    C.Set(u"isbn"_s, FirstText(Ids.value(u"isbn_13"_s)), From + u"identifiers"_s);
    C.Set(u"isbn"_s, FirstText(Ids.value(u"isbn_10"_s)), From + u"identifiers"_s);
    C.Set(u"oclc"_s, FirstText(Ids.value(u"oclc"_s)), From + u"identifiers"_s);
    // Authors are a plain list outside Set, so the rule that earlier values win is kept by hand
    // here, and the origin is noted only when names were found.
    if (C.Authors.isEmpty()) {
        for (const QString& Name : NamesOf(E.value(u"authors"_s)))
            C.Authors.append(SplitDisplayName(Name));
        if (!C.Authors.isEmpty())
            C.Origins.append({u"authors"_s, From + u"authors"_s});
    }
}

void IsbnSource::AddEditionRecord(FoundCitation& C, const QJsonObject& R) {
    const QString From = u"Open Library: "_s;
    C.Kind = ckBook;
    AddPublication(C, R, From);
    C.Set(u"edition"_s, Edition(R.value(u"edition_name"_s).toString()), From + u"edition_name"_s);
    C.Set(u"series"_s, FirstText(R.value(u"series"_s)), From + u"series"_s);
    C.Set(u"totalpages"_s, Number(R.value(u"number_of_pages"_s)), From + u"number_of_pages"_s);
    C.Set(u"isbn"_s, FirstText(R.value(u"isbn_13"_s)), From + u"isbn_13"_s);
    C.Set(u"isbn"_s, FirstText(R.value(u"isbn_10"_s)), From + u"isbn_10"_s);
    C.Set(u"oclc"_s, FirstText(R.value(u"oclc_numbers"_s)), From + u"oclc_numbers"_s);
    // A key such as "/languages/eng" gives "eng", the part after the last slash. A record without
    // languages yields an empty key through the whole chain.
    const QString LanguageKey =
        R.value(u"languages"_s).toArray().at(0).toObject().value(u"key"_s).toString();
    C.Set(u"language"_s, LanguageCode(LanguageKey.section(u'/', -1)), From + u"languages"_s);
    if (C.Authors.isEmpty()) {
        // Read only when the Books API gave no authors.
        C.Authors = NamesOfStatement(TextOf(R.value(u"by_statement"_s)));
        if (!C.Authors.isEmpty())
            C.Origins.append({u"authors"_s, From + u"by_statement"_s});
    }
}

void IsbnSource::Start(const Identifier& Id) {
    // Start clears everything an earlier lookup left, so one object can serve several lookups in
    // turn.
    FIsbn = Id.Value;
    FCitation = FoundCitation();
    FCitation.Kind = ckBook;
    FBooksFailure = AutofillOutcome();
    FBooksNotFound = false;
    // Both requests report through the same Finished signal. Dropping old connections first makes
    // sure that one handler, the one for the current request, receives the answer.
    Fetcher().disconnect(this);
    connect(&Fetcher(), &HttpFetcher::Finished, this, &IsbnSource::OnBooks);
    Fetcher().Get(QUrl(Addresses().OpenLibraryApi + u"/api/books?bibkeys=ISBN:"_s + FIsbn +
                       u"&format=json&jscmd=data"_s),
                  "application/json");
}

void IsbnSource::OnBooks(const FetchResult& Result) {
    Fetcher().disconnect(this);
    // Set on success too, so that OnEdition can tell a failed Books request from an answered one.
    FBooksFailure = OutcomeOfFetch(Result);
    if (Result.IsOk()) {
        const QJsonDocument Doc = QJsonDocument::fromJson(Result.Body);
        if (!Doc.isObject()) {
            FBooksFailure = UnreadableOutcome(Result);
        } else {
            // The answer is keyed by the same "ISBN:" text that the request sent as bibkeys.
            const QJsonObject Entry = Doc.object().value(u"ISBN:"_s + FIsbn).toObject();
            AddBooksEntry(FCitation, Entry);
            // {} is the Books API's "not known".
            FBooksNotFound = Entry.isEmpty();
        }
    } else {
        FBooksNotFound = Result.State == FetchResult::NotFound;
    }
    // These states end the lookup at once, with no second request. Other failures go on, since the
    // edition record can stand in for the Books API.
    if (Result.State == FetchResult::Offline || Result.State == FetchResult::TimedOut ||
        Result.State == FetchResult::Cancelled) {
        emit Finished(FBooksFailure);
        return;
    }
    // Connected only now, after the disconnect at the top, so OnEdition cannot receive the Books
    // answer.
    connect(&Fetcher(), &HttpFetcher::Finished, this, &IsbnSource::OnEdition);
    Fetcher().Get(QUrl(Addresses().OpenLibraryApi + u"/isbn/"_s + FIsbn + u".json"_s),
                  "application/json");
}

void IsbnSource::OnEdition(const FetchResult& Result) {
    Fetcher().disconnect(this);
    bool EditionNotFound = Result.State == FetchResult::NotFound;
    if (Result.IsOk()) {
        const QJsonObject Record = QJsonDocument::fromJson(Result.Body).object();
        AddEditionRecord(FCitation, Record);
        EditionNotFound = Record.isEmpty();
    }
    // A title from either answer is enough for success, even when the other request failed.
    if (!FCitation.Get(u"title"_s).isEmpty()) {
        // The ISBN asked for is set last, so it serves only when neither record brought one.
        FCitation.Set(u"isbn"_s, FIsbn, u"ISBN"_s);
        AutofillOutcome Outcome = FoundOutcome(FCitation);
        Outcome.Service = Result.FinalUrl.host();
        emit Finished(Outcome);
        return;
    }
    if (FBooksNotFound && EditionNotFound) {
        // An empty record comes with a successful fetch, so the result must be changed to NotFound
        // by hand.
        AutofillOutcome Outcome = OutcomeOfFetch(Result);
        Outcome.Result = AutofillOutcome::NotFound;
        emit Finished(Outcome);
        return;
    }
    // The first failure that is not "not found" tells what went wrong.
    if (!FBooksNotFound && FBooksFailure.Result != AutofillOutcome::Found)
        emit Finished(FBooksFailure);
    else if (Result.IsOk())
        emit Finished(UnreadableOutcome(Result));
    else
        emit Finished(OutcomeOfFetch(Result));
}

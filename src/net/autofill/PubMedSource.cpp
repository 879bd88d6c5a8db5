// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/PubMedSource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "autofill/FoundText.h"
#include "autofill/SourceOutcome.h"
#include "http/HttpFetcher.h"
#include "text/LanguageNames.h"

using namespace Qt::StringLiterals;

namespace {

// "2012 Apr", "2013 Jun 17", "2008", "2015 Jul-Aug", "2014 Spring": as far as
// it is a date.
QString PubDate(const QString& Text) {
    // The position in this list plus one is the month number, so the order must stay January to
    // December.
    static const QStringList Months{u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                    u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    const QStringList Words = Text.simplified().split(u' ');
    // An empty text still splits into one empty word, which this length test turns away along with
    // anything that does not open with a four-character year.
    if (Words.isEmpty() || Words.first().size() != 4)
        return {};
    bool Ok = false;
    const int Year = Words.first().toInt(&Ok);
    if (!Ok)
        return {};
    int Month = 0, Day = 0;
    // Just a three-letter month counts. "Jul-Aug" and "Spring" are longer and leave Month at 0, so
    // the date keeps its year alone; an unknown three-letter word does the same, as indexOf gives
    // -1 and the sum is 0.
    if (Words.size() > 1 && Words.at(1).size() == 3)
        Month = int(Months.indexOf(Words.at(1).toLower())) + 1;
    // A day is read only after a known month. "2013 Jun 17" gives 2013, 6, 17; a third word that
    // is no plain number gives day 0.
    if (Month > 0 && Words.size() > 2)
        Day = Words.at(2).toInt();
    return IsoDate(Year, Month, Day);
}

// Scans the summary's articleids and returns the value of the first entry whose idtype is exactly
// Type, case included. A summary without the array, or without such an entry, gives an empty
// string.
QString ArticleId(const QJsonObject& Summary, const QString& Type) {
    for (const QJsonValue& Item : Summary.value(u"articleids"_s).toArray())
        if (Item.toObject().value(u"idtype"_s).toString() == Type)
            return Item.toObject().value(u"value"_s).toString();
    return {};
}

} // namespace

FoundName PubMedSource::NameOfAuthor(const QString& Name) {
    QStringList Words = Name.simplified().split(u' ', Qt::SkipEmptyParts);
    QString Suffix;
    static const QStringList Suffixes{u"Jr"_s, u"Sr"_s, u"2nd"_s, u"3rd"_s, u"II"_s, u"III"_s};
    // A suffix is taken only when at least two words remain for the family name and the initials.
    // "Smith JA Jr" leaves "Smith", "JA" here.
    if (Words.size() > 2 && Suffixes.contains(Words.last()))
        Suffix = Words.takeLast();
    // Initials are one to four capitals with nothing between them. A last word of any other shape
    // means the name does not follow the "Family Initials" pattern.
    static const QRegularExpression Initials(u"^\\p{Lu}{1,4}$"_s);
    // Such a name is kept whole, built again from Name and not from Words, so that a suffix
    // already taken off is not lost.
    if (Words.size() < 2 || !Initials.match(Words.last()).hasMatch()) {
        FoundName Whole;
        Whole.Whole = Name.simplified();
        return Whole;
    }
    QString Given;
    // takeLast removes the initials while they are spelled out, so Words then holds just the
    // family name, particles included. "CA" becomes "C." and then "C. A.".
    for (const QChar C : Words.takeLast())
        Given += (Given.isEmpty() ? QString() : u" "_s) + C + u'.';
    // Only the abbreviations get a full stop; "II", "III", "2nd" and "3rd" stay as they are.
    if (Suffix == u"Jr"_s || Suffix == u"Sr"_s)
        Suffix += u'.';
    return NameFromParts(Words.join(u' '), Given, {}, Suffix);
}

QString PubMedSource::JournalTitle(const QString& FullName) {
    QString Name = FullName.simplified();
    // "(Clifton, N.J.)", "(Hoboken, N.J.)": the place that tells journals apart.
    static const QRegularExpression Place(u"\\s*\\([^()]*\\)$"_s);
    // Goes before the abbreviation step, because both patterns are anchored at the end of the
    // name: a closing parenthesis would hide an abbreviation standing before it.
    Name.remove(Place);
    // "Current biology : CB": the abbreviation NLM adds after a colon.
    static const QRegularExpression Abbreviation(u"\\s+:\\s+[\\p{Lu}\\d&. ]{1,12}$"_s);
    // The pattern needs spaces on both sides of the colon and at most 12 capitals, digits, dots,
    // ampersands or spaces after it, so a subtitle in small letters is kept.
    Name.remove(Abbreviation);
    static const QStringList Small{u"a"_s,    u"an"_s, u"and"_s, u"at"_s, u"by"_s,  u"for"_s,
                                   u"in"_s,   u"of"_s, u"on"_s,  u"or"_s, u"the"_s, u"to"_s,
                                   u"with"_s, u"de"_s, u"du"_s,  u"la"_s, u"le"_s,  u"des"_s};
    QStringList Words = Name.split(u' ');
    for (qsizetype I = 0; I < Words.size(); ++I) {
        // A reference, so that the change below is made in the list that is joined at the end.
        QString& W = Words[I];
        // Words with capitals of their own ("mBio", "PloS") stay as they are.
        if (W.isEmpty() || W != W.toLower() || (I > 0 && Small.contains(W)))
            continue;
        // Raises the first letter only. The first word gets here even when it is in Small, so "the
        // journal of cell biology" gives "The Journal of Cell Biology".
        W[0] = W[0].toUpper();
    }
    return Words.join(u' ');
}

FoundCitation PubMedSource::FromSummary(const QJsonObject& S) {
    FoundCitation C;
    C.Kind = ckJournal;
    const QString From = u"PubMed: "_s;
    QString Title = CleanTitle(S.value(u"title"_s).toString());
    // Takes off one closing full stop but leaves an ellipsis, which belongs to the title.
    if (Title.endsWith(u'.') && !Title.endsWith(u"..."_s))
        Title.chop(1);
    C.Set(u"title"_s, Title, From + u"title"_s);
    const QString Full = S.value(u"fulljournalname"_s).toString();
    if (!Full.trimmed().isEmpty())
        C.Set(u"journal"_s, JournalTitle(Full), From + u"fulljournalname"_s);
    else
        C.Set(u"journal"_s, S.value(u"source"_s).toString(), From + u"source"_s);
    C.Set(u"date"_s, PubDate(S.value(u"pubdate"_s).toString()), From + u"pubdate"_s);
    C.Set(u"volume"_s, S.value(u"volume"_s).toString(), From + u"volume"_s);
    C.Set(u"issue"_s, S.value(u"issue"_s).toString(), From + u"issue"_s);
    C.Set(u"pages"_s, PageRange(S.value(u"pages"_s).toString()), From + u"pages"_s);
    C.Set(u"issn"_s, S.value(u"issn"_s).toString(), From + u"issn"_s);
    C.Set(u"issn"_s, S.value(u"essn"_s).toString(), From + u"essn"_s);
    C.Set(u"doi"_s, ArticleId(S, u"doi"_s), From + u"articleids"_s);
    C.Set(u"pmid"_s, S.value(u"uid"_s).toString(), From + u"uid"_s);
    QString Pmc = ArticleId(S, u"pmc"_s);
    // "PMC1234567" is stored as "1234567"; a value without the prefix passes unchanged.
    if (Pmc.startsWith(u"PMC"_s))
        Pmc = Pmc.mid(3);
    C.Set(u"pmc"_s, Pmc, From + u"articleids"_s);
    C.Set(u"language"_s, LanguageCode(FirstText(S.value(u"lang"_s))), From + u"lang"_s);
    for (const QJsonValue& Item : S.value(u"authors"_s).toArray()) {
        const QJsonObject A = Item.toObject();
        const QString Name = A.value(u"name"_s).toString();
        const QString Type = A.value(u"authtype"_s).toString();
        // Entries of other types, and those with a blank name, are not listed as authors.
        if (Name.trimmed().isEmpty() || (Type != u"Author"_s && Type != u"CollectiveName"_s))
            continue;
        // A group's name must not go through NameOfAuthor: "Study Group UK" would come out as
        // family name "Study Group" with the initials "U. K.".
        if (Type == u"CollectiveName"_s) {
            FoundName Group;
            Group.Whole = Name.simplified();
            C.Authors.append(Group);
        } else {
            C.Authors.append(NameOfAuthor(Name));
        }
    }
    // Authors are appended directly and not through Set, so their origin is noted here, once for
    // the whole list and only if there is one.
    if (!C.Authors.isEmpty())
        C.Origins.append({u"authors"_s, From + u"authors"_s});
    return C;
}

void PubMedSource::Start(const Identifier& Id) {
    // Kept until the answer comes, because esummary files each record under its id and OnSummary
    // looks it up by this value.
    FPmid = Id.Value;
    QUrl Url(Addresses().EutilsApi + u"/entrez/eutils/esummary.fcgi"_s);
    QUrlQuery Query;
    Query.addQueryItem(u"db"_s, u"pubmed"_s);
    Query.addQueryItem(u"id"_s, FPmid);
    Query.addQueryItem(u"retmode"_s, u"json"_s);
    // NCBI asks programs to name themselves and a contact; only a contact the
    // user has set is sent.
    if (!Addresses().Contact.isEmpty()) {
        Query.addQueryItem(u"tool"_s, u"citomat"_s);
        Query.addQueryItem(u"email"_s, Addresses().Contact);
    }
    Url.setQuery(Query);
    Fetcher().disconnect(this);
    connect(&Fetcher(), &HttpFetcher::Finished, this, &PubMedSource::OnSummary);
    Fetcher().Get(Url, "application/json");
}

void PubMedSource::OnSummary(const FetchResult& Result) {
    Fetcher().disconnect(this);
    if (!Result.IsOk()) {
        emit Finished(OutcomeOfFetch(Result));
        return;
    }
    QJsonParseError Error;
    const QJsonDocument Doc = QJsonDocument::fromJson(Result.Body, &Error);
    const QJsonObject Results = Doc.object().value(u"result"_s).toObject();
    // Text that is not JSON gives a null document, whose object is empty, so it ends here too and
    // is reported as unreadable.
    if (!Doc.isObject() || Results.isEmpty()) {
        // esummary answers an id it does not know with an error and no result.
        if (Doc.isObject() && Doc.object().contains(u"error"_s)) {
            // The fetch itself went well, so this outcome starts as Found. It is used for its
            // service and detail, and the result is then overwritten.
            AutofillOutcome Outcome = OutcomeOfFetch(Result);
            Outcome.Result = AutofillOutcome::NotFound;
            emit Finished(Outcome);
        } else {
            emit Finished(UnreadableOutcome(Result));
        }
        return;
    }
    const QJsonObject Summary = Results.value(FPmid).toObject();
    // The answer can be sound as a whole while the entry for this id is absent, carries an error
    // of its own or has no title; each of these counts as not found.
    if (Summary.isEmpty() || Summary.contains(u"error"_s) ||
        Summary.value(u"title"_s).toString().isEmpty()) {
        AutofillOutcome Outcome = OutcomeOfFetch(Result);
        Outcome.Result = AutofillOutcome::NotFound;
        emit Finished(Outcome);
        return;
    }
    AutofillOutcome Outcome = FoundOutcome(FromSummary(Summary));
    // FoundOutcome knows nothing of the fetch, so the service is filled in here.
    Outcome.Service = Result.FinalUrl.host();
    emit Finished(Outcome);
}

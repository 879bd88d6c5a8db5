// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/PageMetadata.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

#include "autofill/HtmlEntities.h"
#include "autofill/HtmlScanner.h"
#include "autofill/PageDecoding.h"
#include "text/LanguageNames.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// ---- Values ---------------------------------------------------------------

struct Candidate {
    // Add stores values with their blanks collapsed and never stores an empty one.
    QString Value;
    // Where the value came from, such as "page: og:title"; it goes into the citation along with
    // the value.
    QString Origin;
};

// What the page's sources say, each fact's candidates in order of trust.
struct PageFacts {
    // Besides keys that match citation fields there are working keys: "pagetitle" (may still hold
    // the site's name), "domainsite", "locale", "firstpage" and "lastpage". ReadPageMetadata turns
    // these into final values.
    QHash<QString, QList<Candidate>> Values;
    QList<FoundName> Authors;
    QString AuthorsOrigin;
    QStringList MainTypes; // the JSON-LD item the page is about
    bool NewsPublisher = false;
    bool NewsKeywords = false;

    // The order of calls is the ranking: candidates are appended and never sorted. Empty values
    // are dropped, so callers can pass on the result of a reader that found nothing, and the next
    // source moves up.
    void Add(const QString& Key, const QString& Value, const QString& Origin) {
        const QString Clean = CollapseBlanks(Value);
        if (!Clean.isEmpty())
            Values[Key].append({Clean, Origin});
    }
    // A key without candidates gives an empty Candidate, not an error.
    Candidate First(const QString& Key) const { return Values.value(Key).value(0); }
    QString Get(const QString& Key) const { return First(Key).Value; }
    // Authors come whole from one source: the first that names anybody wins, and lists from
    // different sources are never mixed.
    void SetAuthors(const QList<FoundName>& Names, const QString& Origin) {
        if (!Authors.isEmpty() || Names.isEmpty())
            return;
        Authors = Names;
        AuthorsOrigin = Origin;
    }
};

QString Page(const QString& What) {
    return u"page: "_s + What;
}

bool IsWebAddress(QStringView Text) {
    return Text.startsWith(u"http://", Qt::CaseInsensitive) ||
           Text.startsWith(u"https://", Qt::CaseInsensitive) ||
           Text.startsWith(u"www.", Qt::CaseInsensitive) || Text.contains(u"://");
}

// A bare DOI from "10.1234/x", "doi:10.1234/x" or a doi.org address; empty
// for anything else.
QString DoiOf(QString Text) {
    Text = Text.trimmed();
    for (const QStringView Prefix :
         {u"https://doi.org/", u"http://doi.org/", u"https://dx.doi.org/", u"http://dx.doi.org/",
          u"doi.org/", u"doi:", u"info:doi/"}) {
        if (Text.startsWith(Prefix, Qt::CaseInsensitive)) {
            Text = Text.mid(Prefix.size()).trimmed();
            break;
        }
    }
    // The slash must be at index 4 or later, which leaves at least one character after "10.", and
    // something must follow it. "10.1/x" passes; "10./x" and "10.1234/" do not.
    const qsizetype Slash = Text.indexOf(u'/');
    if (!Text.startsWith(u"10.") || Slash < 4 || Slash + 1 >= Text.size() || Text.contains(u' '))
        return {};
    return Text;
}

// Letters and digits only, accents dropped, case folded: how names of a site
// are compared ("Sauvons l'Université !" and "sauvonsluniversite").
QString Folded(QStringView Text) {
    // The decomposition splits an accented letter into the letter and a combining mark, and the
    // mark is dropped as neither letter nor digit. A text of punctuation alone folds to an empty
    // string, which callers must not treat as a name.
    QString Out;
    for (const QChar C : Text.toString().normalized(QString::NormalizationForm_KD))
        if (C.isLetterOrNumber())
            Out += C.toCaseFolded();
    return Out;
}

// "arXiv.org", "uol.com.br": a site name that is only the site's domain.
bool IsDomainName(QStringView Name) {
    // Needs something before the last dot and at least two letters after it, with no blank in the
    // name.
    const qsizetype Dot = Name.lastIndexOf(u'.');
    if (Name.contains(u' ') || Dot <= 0 || Dot + 2 >= Name.size())
        return false;
    for (const QChar C : Name.mid(Dot + 1))
        if (!C.isLetter())
            return false;
    return true;
}

// ---- Names ----------------------------------------------------------------

bool IsParticle(QStringView Word) {
    // Compared as written, so a particle counts only in lower case: "van" does, "Van" does not.
    static const QSet<QString> Particles{
        u"van"_s, u"von"_s, u"de"_s,  u"der"_s, u"den"_s, u"del"_s, u"della"_s, u"dei"_s,
        u"di"_s,  u"da"_s,  u"das"_s, u"dos"_s, u"do"_s,  u"du"_s,  u"la"_s,    u"le"_s,
        u"ter"_s, u"ten"_s, u"zu"_s,  u"zum"_s, u"zur"_s, u"vom"_s, u"af"_s,    u"av"_s,
        u"bin"_s, u"ibn"_s, u"al"_s,  u"el"_s,  u"op"_s,  u"het"_s, u"'t"_s,    u"des"_s};
    return Particles.contains(Word.toString());
}

bool IsSuffix(QStringView Word) {
    static const QSet<QString> Suffixes{u"jr"_s,  u"jr."_s, u"sr"_s,   u"sr."_s, u"ii"_s,
                                        u"iii"_s, u"iv"_s,  u"jun."_s, u"sen."_s};
    return Suffixes.contains(Word.toString().toLower());
}

// True for a name that joins several people: "A and B", "A e B", "A & B".
bool JoinsPeople(const QStringList& Words) {
    static const QSet<QString> Joins{u"and"_s, u"&"_s, u"und"_s, u"et"_s,
                                     u"e"_s,   u"y"_s, u"en"_s,  u"och"_s};
    // Only words with a neighbour on both sides are tested, so a joining word at either end of the
    // name does not count.
    for (qsizetype I = 1; I + 1 < Words.size(); ++I)
        if (Joins.contains(Words.at(I)))
            return true;
    return false;
}

// One tag may hold several people split by semicolons: "Lee, Ann; Ray, Bob" gives two names. Parts
// that ReadPageName rejects, such as web addresses, are left out.
QList<FoundName> NamesOf(QStringView Text) {
    QList<FoundName> Names;
    for (const QStringView Part : Text.split(u';')) {
        const FoundName Name = ReadPageName(Part);
        if (!Name.IsEmpty())
            Names.append(Name);
    }
    return Names;
}

// ---- Dates ----------------------------------------------------------------

int EnglishMonth(QStringView Word) {
    static const QStringList Months{u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                    u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    if (Word.size() < 3)
        return 0;
    // Only the first three letters count, so "Nov", "Nov." and "November" all give 11. An unknown
    // word has index -1, which the added 1 turns into 0, meaning no month.
    return int(Months.indexOf(Word.left(3).toString().toLower())) + 1;
}

QString IsoDate(int Year, int Month, int Day) {
    // A month or day of 0 means not given and shortens the result: (2017, 6, 0) gives "2017-06"
    // and (2017, 0, 0) gives "2017". A full date must exist in the calendar, so 30 February gives
    // nothing instead of a shorter date.
    if (Year < 1000 || Year > 9999 || Month < 0 || Month > 12 || Day < 0 || Day > 31)
        return {};
    if (Month == 0)
        return QString::number(Year);
    if (Day == 0)
        return u"%1-%2"_s.arg(Year).arg(Month, 2, 10, QChar(u'0'));
    if (!QDate(Year, Month, Day).isValid())
        return {};
    return QDate(Year, Month, Day).toString(u"yyyy-MM-dd"_s);
}

const DateReader& EnglishDates() {
    static const DateReader Reader(
        {{u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s, u"June"_s, u"July"_s,
          u"August"_s, u"September"_s, u"October"_s, u"November"_s, u"December"_s}});
    return Reader;
}

// ---- Titles and site names ------------------------------------------------

// A title cut at the separators pages put between a title and a site's name.
struct TitleParts {
    // Always one more than Separators. A part may be empty, when the title starts or ends with a
    // separator; TitleAddition relies on that.
    QStringList Parts;
    QStringList Separators; // the one after each part but the last
};

TitleParts SplitTitle(const QString& Title) {
    // Each separator includes the blanks around it, so the hyphen in "well-known" does not cut a
    // title.
    static const QStringList Separators{u" | "_s, u" - "_s,  u" – "_s, u" — "_s,
                                        u" · "_s, u" :: "_s, u" » "_s, u" // "_s};
    TitleParts Result;
    qsizetype Start = 0;
    qsizetype I = 0;
    while (I < Title.size()) {
        QString Found;
        for (const QString& Sep : Separators)
            if (QStringView(Title).mid(I).startsWith(Sep)) {
                Found = Sep;
                break;
            }
        if (Found.isEmpty()) {
            ++I;
            continue;
        }
        Result.Parts.append(Title.mid(Start, I - Start).trimmed());
        Result.Separators.append(Found);
        I += Found.size();
        Start = I;
    }
    Result.Parts.append(Title.mid(Start).trimmed());
    return Result;
}

// Joins the parts From up to but not including To, with the separators that stood between them.
// Taking the last part off "A - B | C" gives back "A - B" as written.
QString JoinParts(const TitleParts& T, qsizetype From, qsizetype To) {
    QString Out;
    for (qsizetype I = From; I < To; ++I) {
        Out += T.Parts.at(I);
        if (I + 1 < To)
            Out += T.Separators.at(I);
    }
    return Out;
}

bool HasLetter(QStringView Text) {
    for (const QChar C : Text)
        if (C.isLetter())
            return true;
    return false;
}

// The words of the address's last path segment ("awk-driven-iot.html" gives
// awk, driven, iot).
QSet<QString> AddressWords(const QUrl& Url) {
    QString Path = Url.path();
    while (Path.endsWith(u'/'))
        Path.chop(1);
    QString Segment = Path.mid(Path.lastIndexOf(u'/') + 1);
    // Cuts a file extension. A dot at the very start of the segment does not count as one.
    if (const qsizetype Dot = Segment.lastIndexOf(u'.'); Dot > 0)
        Segment.truncate(Dot);
    QSet<QString> Words;
    QString Word;
    // The blank added at the end closes the last word, which would otherwise never reach the set.
    for (const QChar C : QString(Segment + u' ')) {
        if (C.isLetterOrNumber()) {
            Word += C;
        } else if (!Word.isEmpty()) {
            Words.insert(Folded(Word));
            Word.clear();
        }
    }
    return Words;
}

// The share of Text's words that are in Words.
double WordsIn(const QString& Text, const QSet<QString>& Words) {
    // Words are split at blanks only, so a hyphenated word folds into one. For "AWK-driven IoT"
    // and the address words awk, driven and iot, "awkdriven" is not found but "iot" is, which
    // gives 0.5. Words that fold to nothing are not counted, and a text without words gives 0.0.
    int All = 0;
    int In = 0;
    for (const QString& W : Text.split(u' ')) {
        const QString Clean = Folded(W);
        if (Clean.isEmpty())
            continue;
        ++All;
        In += Words.contains(Clean) ? 1 : 0;
    }
    return All == 0 ? 0.0 : double(In) / All;
}

struct SiteNames {
    // Folded by Folded, as Names compares folded text.
    QSet<QString> Known; // the names known for the site, and its host's labels
    // True when Part is a known name, or one with words around it ("Le Club de
    // Mediapart" for "Club de Mediapart").
    bool Names(QStringView Part) const {
        const QString F = Folded(Part);
        if (F.isEmpty())
            return false;
        if (Known.contains(F))
            return true;
        // Only names of four or more characters may match inside a longer text. Shorter ones, such
        // as the host label "com", occur within ordinary words and must match the whole part.
        for (const QString& Name : Known)
            if (Name.size() >= 4 && F.contains(Name))
                return true;
        return false;
    }
};

// Title without the site's name at one end. Site receives the part taken off.
QString WithoutSiteName(const QString& Title, const SiteNames& Known, const QUrl& Url,
                        QString& Site) {
    // A known name at the end is looked for before one at the start. Only one part is ever taken
    // off, and Site stays as it was when none is.
    const TitleParts T = SplitTitle(Title);
    const qsizetype N = T.Parts.size();
    if (N < 2)
        return Title;
    if (Known.Names(T.Parts.last())) {
        Site = T.Parts.last();
        return JoinParts(T, 0, N - 1);
    }
    if (Known.Names(T.Parts.first())) {
        Site = T.Parts.first();
        return JoinParts(T, 1, N);
    }
    if (N == 2) {
        // With two parts and no known name, the address decides. For "Red Foxes | Some Site" at
        // /red-foxes.html the first part scores 1.0 and the last 0.0, so "Some Site" is the site.
        // If both parts share words with the address, or neither does, the title stays whole.
        const QSet<QString> Words = AddressWords(Url);
        const double First = WordsIn(T.Parts.first(), Words);
        const double Last = WordsIn(T.Parts.last(), Words);
        if (Last >= 0.5 && First == 0.0) {
            Site = T.Parts.first();
            return T.Parts.last();
        }
        if (First >= 0.5 && Last == 0.0) {
            Site = T.Parts.last();
            return T.Parts.first();
        }
    }
    return Title;
}

// What PageTitle adds to Title at one end, when it adds it after a separator:
// the site's name, from "Title - 27/05/2019 - Site" too.
QString TitleAddition(const QString& PageTitle, const QString& Title) {
    if (Title.isEmpty() || PageTitle.size() <= Title.size())
        return {};
    const bool After = PageTitle.startsWith(Title);
    if (!After && !PageTitle.endsWith(Title))
        return {};
    // For the title "T", the page title "T - 27/05/2019 - Site" leaves " - 27/05/2019 - Site",
    // which splits into an empty part, the date and "Site". Without the empty part the longer text
    // merely goes on with more words, and nothing is taken from it.
    const TitleParts T =
        SplitTitle(After ? PageTitle.mid(Title.size()) : PageTitle.chopped(Title.size()));
    // The part next to the title is empty when a separator stands between them.
    if (T.Parts.size() < 2 || !(After ? T.Parts.first() : T.Parts.last()).isEmpty())
        return {};
    QStringList Rest = T.Parts;
    // Parts without a letter, such as dates, cannot be names. If more than one part is left, it is
    // unclear which is the site, and the result is empty.
    Rest.removeIf([](const QString& P) { return !HasLetter(P); });
    return Rest.size() == 1 ? Rest.first() : QString();
}

// ---- JSON-LD --------------------------------------------------------------

class JsonLd {
public:
    // Blocks add up: every block must be added before MainItem or Resolve is used, since one block
    // may refer to an object in another.
    void AddBlock(const QString& Script);
    // The item the page is about: the first article-like one, else the first
    // web page.
    QJsonObject MainItem() const;
    QJsonObject Resolve(const QJsonValue& Value) const;
    QList<QJsonObject> ItemsOf(const QJsonValue& Value) const;
    // The typed objects at the top level or in a @graph, in page order. Objects nested in other
    // properties are not here, though they can be found by their @id.
    QList<QJsonObject> Items;

private:
    void Collect(const QJsonValue& Value);
    void Index(const QJsonValue& Value, int Depth);
    QHash<QString, QJsonObject> FById;
};

QStringList TypesOf(const QJsonObject& Item) {
    QStringList Types;
    const QJsonValue T = Item.value(u"@type");
    const QJsonArray List = T.isArray() ? T.toArray() : QJsonArray{T};
    for (const QJsonValue& V : List) {
        QString Type = V.toString();
        Type = Type.mid(Type.lastIndexOf(u'/') + 1);
        Type = Type.mid(Type.lastIndexOf(u':') + 1);
        if (!Type.isEmpty())
            Types.append(Type);
    }
    return Types;
}

bool IsArticleType(const QString& Type) {
    // The ending covers the subtypes too, such as NewsArticle and ScholarlyArticle.
    return Type.endsWith(u"Article"_s) || Type == u"BlogPosting"_s ||
           Type == u"LiveBlogPosting"_s || Type == u"SocialMediaPosting"_s ||
           Type == u"DiscussionForumPosting"_s || Type == u"Report"_s || Type == u"Thesis"_s;
}

bool IsWebPageType(const QString& Type) {
    return Type == u"WebPage"_s || Type == u"ItemPage"_s || Type == u"AboutPage"_s ||
           Type == u"ProfilePage"_s || Type == u"QAPage"_s || Type == u"FAQPage"_s;
}

bool AnyType(const QJsonObject& Item, bool (*Test)(const QString&)) {
    for (const QString& T : TypesOf(Item))
        if (Test(T))
            return true;
    return false;
}

// The text of a JSON-LD value: a string, a {"name"} or {"@value"}, the first
// of a list; references decoded, as pages put them into JSON strings too.
QString TextOf(const QJsonValue& Value) {
    // Calls itself until it reaches a plain value, so {"name": ["A", "B"]} gives "A". A volume or
    // issue given as a number becomes text; null and true or false give an empty string.
    if (Value.isArray())
        return TextOf(Value.toArray().first());
    if (Value.isObject()) {
        const QJsonObject O = Value.toObject();
        return TextOf(O.contains(u"@value") ? O.value(u"@value") : O.value(u"name"));
    }
    if (Value.isDouble())
        return QString::number(Value.toDouble());
    return CollapseBlanks(DecodeHtmlEntities(Value.toString()));
}

void JsonLd::AddBlock(const QString& Script) {
    QString Text = Script.trimmed();
    // Wrappers pages put around a script's content for old browsers.
    for (const QStringView Wrapper : {u"<!--", u"//<![CDATA[", u"/*<![CDATA[*/", u"<![CDATA["})
        if (Text.startsWith(Wrapper))
            Text = Text.mid(Wrapper.size()).trimmed();
    // Wrappers are tried in this order, each once. "//]]>" has to come before "]]>", which is its
    // tail: the other way round, the "//" would be left behind and the JSON would not parse.
    for (const QStringView Wrapper : {u"-->", u"//]]>", u"/*]]>*/", u"]]>"})
        if (Text.endsWith(Wrapper))
            Text = Text.chopped(Wrapper.size()).trimmed();
    QJsonParseError Error;
    QJsonDocument Doc = QJsonDocument::fromJson(Text.toUtf8(), &Error);
    if (Error.error != QJsonParseError::NoError) {
        // Line breaks and tabs inside strings are the most common fault.
        for (QChar& C : Text)
            if (C.unicode() < 0x20)
                C = u' ';
        // The second try works on text whose control characters have become blanks, which changes
        // nothing between JSON tokens. A block that fails again is dropped, and the other blocks
        // still count.
        Doc = QJsonDocument::fromJson(Text.toUtf8(), &Error);
        if (Error.error != QJsonParseError::NoError)
            return;
    }
    const QJsonValue Root = Doc.isArray() ? QJsonValue(Doc.array()) : QJsonValue(Doc.object());
    Collect(Root);
    Index(Root, 0);
}

void JsonLd::Collect(const QJsonValue& Value) {
    // Follows lists and @graph only. A typed object inside another property, such as an article
    // listed as related, is therefore not taken for an item of the page.
    if (Value.isArray()) {
        for (const QJsonValue& V : Value.toArray())
            Collect(V);
    } else if (Value.isObject()) {
        const QJsonObject O = Value.toObject();
        if (O.contains(u"@graph"))
            Collect(O.value(u"@graph"));
        if (O.contains(u"@type"))
            Items.append(O);
    }
}

// Keeps every object with an @id and more than the @id, the fullest one for
// an @id, so that references can be followed.
void JsonLd::Index(const QJsonValue& Value, int Depth) {
    // Bounds the recursion on deeply nested input; anything deeper is not indexed.
    if (Depth > 32)
        return;
    if (Value.isArray()) {
        for (const QJsonValue& V : Value.toArray())
            Index(V, Depth + 1);
        return;
    }
    if (!Value.isObject())
        return;
    const QJsonObject O = Value.toObject();
    const QString Id = O.value(u"@id").toString();
    // An object with nothing but its @id is a reference and holds no facts. Of several objects
    // with the same @id, the one with the most keys is kept.
    if (!Id.isEmpty() && O.size() > 1 && FById.value(Id).size() < O.size())
        FById.insert(Id, O);
    for (auto It = O.begin(); It != O.end(); ++It)
        if (It->isObject() || It->isArray())
            Index(*It, Depth + 1);
}

QJsonObject JsonLd::Resolve(const QJsonValue& Value) const {
    // A plain string is taken as an @id here. One step is followed and the result is not resolved
    // again, so objects that refer to each other cause no loop. An unknown @id gives back the
    // object as it was.
    QJsonObject O = Value.toObject();
    if (Value.isString())
        O = {{u"@id"_s, Value}};
    const QString Id = O.value(u"@id").toString();
    if (!Id.isEmpty() && FById.contains(Id) && FById.value(Id).size() > O.size())
        return FById.value(Id);
    return O;
}

QList<QJsonObject> JsonLd::ItemsOf(const QJsonValue& Value) const {
    QList<QJsonObject> Objects;
    if (Value.isArray()) {
        // Unlike in Resolve, a string in these places is a name: "author": "Ann Lee" becomes
        // {"name": "Ann Lee"}. NameOfItem can then treat both forms alike.
        for (const QJsonValue& V : Value.toArray())
            Objects.append(V.isString() ? QJsonObject{{u"name"_s, V}} : Resolve(V));
    } else if (Value.isString()) {
        Objects.append(QJsonObject{{u"name"_s, Value}});
    } else if (Value.isObject()) {
        Objects.append(Resolve(Value));
    }
    return Objects;
}

QJsonObject JsonLd::MainItem() const {
    // Two passes, so that an article further down wins over a web page that comes before it.
    for (const QJsonObject& Item : Items)
        if (AnyType(Item, IsArticleType))
            return Item;
    for (const QJsonObject& Item : Items)
        if (AnyType(Item, IsWebPageType))
            return Item;
    return {};
}

// ---- The sources, in order of trust ----------------------------------------

// The page's meta tags by their lower-case name or property, values in page order.
using MetaTags = QHash<QString, QStringList>;

// Reads the citation_ tags. Called first, so its candidates stand ahead of those from the other
// sources.
void ReadHighwire(const MetaTags& Meta, PageFacts& F) {
    const auto Add = [&](const QString& Key, const QString& Tag) {
        for (const QString& V : Meta.value(Tag))
            F.Add(Key, V, Page(Tag));
    };
    Add(u"title"_s, u"citation_title"_s);
    QList<FoundName> Authors;
    for (const QString& V : Meta.value(u"citation_author"_s))
        Authors += NamesOf(V);
    for (const QString& V : Meta.value(u"citation_authors"_s))
        Authors += NamesOf(V);
    F.SetAuthors(Authors, Page(u"citation_author"_s));
    // The tags are listed by preference. A date that ReadPageDate cannot read comes back empty and
    // is dropped, so the next tag takes its place.
    for (const QString& Tag : {u"citation_publication_date"_s, u"citation_date"_s,
                               u"citation_cover_date"_s, u"citation_online_date"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"date"_s, ReadPageDate(V), Page(Tag));
    Add(u"journal"_s, u"citation_journal_title"_s);
    Add(u"journal"_s, u"citation_conference_title"_s);
    Add(u"volume"_s, u"citation_volume"_s);
    Add(u"issue"_s, u"citation_issue"_s);
    Add(u"firstpage"_s, u"citation_firstpage"_s);
    Add(u"lastpage"_s, u"citation_lastpage"_s);
    for (const QString& V : Meta.value(u"citation_doi"_s))
        F.Add(u"doi"_s, DoiOf(V), Page(u"citation_doi"_s));
    Add(u"pmid"_s, u"citation_pmid"_s);
    Add(u"issn"_s, u"citation_issn"_s);
    Add(u"isbn"_s, u"citation_isbn"_s);
    Add(u"publisher"_s, u"citation_publisher"_s);
    for (const QString& V : Meta.value(u"citation_language"_s))
        F.Add(u"language"_s, ReadPageLanguage(V), Page(u"citation_language"_s));
    Add(u"arxiv"_s, u"citation_arxiv_id"_s);
}

FoundName NameOfItem(const QJsonObject& Who) {
    const QStringList Types = TypesOf(Who);
    const QString Name = TextOf(Who.value(u"name"));
    const bool Person = Types.contains(u"Person"_s);
    // An item with a type other than Person keeps its name whole: an Organization called
    // "Editorial Board" must not get the family name "Board". An item without a type, such as one
    // made from a plain string, is read as a person.
    if (!Person && !Types.isEmpty() && !IsWebAddress(Name)) {
        FoundName Org;
        Org.Whole = Name;
        return Org;
    }
    const QString Family = TextOf(Who.value(u"familyName"));
    const QString Given = TextOf(Who.value(u"givenName"));
    if (!Family.isEmpty()) {
        FoundName Split;
        Split.Last = Family;
        Split.First = Given;
        return Split;
    }
    return ReadPageName(Name);
}

// The web site or periodical Item is part of, following isPartOf up a few steps.
void ReadContainer(const JsonLd& Ld, const QJsonObject& Item, PageFacts& F) {
    // Climbs from the item towards its periodical: an article in an issue, in a volume, in a
    // Periodical takes three steps and gives issue, volume and journal. The limit of four steps
    // ends the climb when parts refer to each other in a circle.
    QJsonObject Part = Item;
    for (int Step = 0; Step < 4; ++Step) {
        if (!Part.contains(u"isPartOf"))
            return;
        Part = Ld.Resolve(Part.value(u"isPartOf"));
        const QStringList Types = TypesOf(Part);
        const QString Name = TextOf(Part.value(u"name"));
        if (Types.contains(u"WebSite"_s)) {
            F.Add(u"site"_s, Name, Page(u"JSON-LD isPartOf"_s));
            return;
        }
        if (Types.contains(u"PublicationVolume"_s))
            F.Add(u"volume"_s, TextOf(Part.value(u"volumeNumber")), Page(u"JSON-LD isPartOf"_s));
        if (Types.contains(u"PublicationIssue"_s))
            F.Add(u"issue"_s, TextOf(Part.value(u"issueNumber")), Page(u"JSON-LD isPartOf"_s));
        if (Types.contains(u"Periodical"_s) || Types.contains(u"Newspaper"_s)) {
            F.Add(u"journal"_s, Name, Page(u"JSON-LD isPartOf"_s));
            return;
        }
    }
}

void ReadJsonLd(const JsonLd& Ld, PageFacts& F) {
    const QJsonObject Main = Ld.MainItem();
    if (!Main.isEmpty()) {
        F.MainTypes = TypesOf(Main);
        // Decides where the item's name goes: an article's counts as a title at once, a web page's
        // must first have the site's name taken off.
        const bool Article = AnyType(Main, IsArticleType);
        F.Add(u"title"_s, TextOf(Main.value(u"headline")), Page(u"JSON-LD headline"_s));
        // A web page's name is often its <title>, site name and all.
        if (Article)
            F.Add(u"title"_s, TextOf(Main.value(u"name")), Page(u"JSON-LD name"_s));
        else
            F.Add(u"pagetitle"_s, TextOf(Main.value(u"name")), Page(u"JSON-LD name"_s));
        QList<FoundName> Authors;
        for (const QJsonObject& Who : Ld.ItemsOf(Main.value(u"author")))
            if (const FoundName Name = NameOfItem(Who); !Name.IsEmpty())
                Authors.append(Name);
        F.SetAuthors(Authors, Page(u"JSON-LD author"_s));
        for (const QString& Key : {u"datePublished"_s, u"dateCreated"_s})
            F.Add(u"date"_s, ReadPageDate(TextOf(Main.value(Key))), Page(u"JSON-LD "_s + Key));
        for (const QJsonObject& Publisher : Ld.ItemsOf(Main.value(u"publisher"))) {
            F.Add(u"publisher"_s, TextOf(Publisher.value(u"name")), Page(u"JSON-LD publisher"_s));
            // KindOf reads this later: a news publisher makes the page a news citation even if the
            // item has no news type.
            if (TypesOf(Publisher).contains(u"NewsMediaOrganization"_s))
                F.NewsPublisher = true;
        }
        ReadContainer(Ld, Main, F);
        F.Add(u"language"_s, ReadPageLanguage(TextOf(Main.value(u"inLanguage"))),
              Page(u"JSON-LD inLanguage"_s));
    }
    // Runs after the main item, so the site and language found there stand before those of a
    // general WebSite item. It also runs when there is no main item.
    for (const QJsonObject& Item : Ld.Items)
        if (TypesOf(Item).contains(u"WebSite"_s)) {
            F.Add(u"site"_s, TextOf(Item.value(u"name")), Page(u"JSON-LD WebSite"_s));
            F.Add(u"language"_s, ReadPageLanguage(TextOf(Item.value(u"inLanguage"))),
                  Page(u"JSON-LD WebSite"_s));
        }
}

void ReadDublinCore(const MetaTags& Meta, PageFacts& F) {
    for (const QString& Tag : {u"dc.title"_s, u"dcterms.title"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"title"_s, V, Page(Tag));
    // Each tag is offered as a separate list, so dcterms.creator serves only when dc.creator named
    // nobody.
    for (const QString& Tag : {u"dc.creator"_s, u"dcterms.creator"_s}) {
        QList<FoundName> Authors;
        for (const QString& V : Meta.value(Tag))
            Authors += NamesOf(V);
        F.SetAuthors(Authors, Page(Tag));
    }
    for (const QString& Tag : {u"dc.date.issued"_s, u"dcterms.issued"_s, u"dc.date"_s,
                               u"dcterms.date"_s, u"dc.date.created"_s, u"dcterms.created"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"date"_s, ReadPageDate(V), Page(Tag));
    for (const QString& Tag : {u"dc.publisher"_s, u"dcterms.publisher"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"publisher"_s, V, Page(Tag));
    for (const QString& Tag : {u"dc.language"_s, u"dcterms.language"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"language"_s, ReadPageLanguage(V), Page(Tag));
    // An identifier can be any kind of number or address; DoiOf lets only DOIs through.
    for (const QString& Tag : {u"dc.identifier"_s, u"dcterms.identifier"_s, u"dc.identifier.doi"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"doi"_s, DoiOf(V), Page(Tag));
}

void ReadOpenGraph(const MetaTags& Meta, PageFacts& F) {
    // These titles may carry the site's name, so they go to "pagetitle" and become titles only
    // after WithoutSiteName has seen them.
    for (const QString& Tag : {u"og:title"_s, u"twitter:title"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"pagetitle"_s, V, Page(Tag));
    // A name that is merely a domain is set aside, to be used only after better names for the
    // site.
    for (const QString& V : Meta.value(u"og:site_name"_s))
        F.Add(IsDomainName(V) ? u"domainsite"_s : u"site"_s, V, Page(u"og:site_name"_s));
    for (const QString& Tag : {u"article:published_time"_s, u"og:published_time"_s})
        for (const QString& V : Meta.value(Tag))
            F.Add(u"date"_s, ReadPageDate(V), Page(Tag));
    // A plain author tag that names the site is the company behind it.
    QStringList Sites;
    // Names that fold to nothing are left out. Every text contains the empty string, so a single
    // one would reject all authors below.
    for (const QString& Tag : {u"og:site_name"_s, u"application-name"_s})
        for (const QString& V : Meta.value(Tag))
            if (!Folded(V).isEmpty())
                Sites.append(Folded(V));
    for (const QString& Tag : {u"article:author"_s, u"author"_s}) {
        QList<FoundName> Authors;
        for (const QString& V : Meta.value(Tag)) {
            const QString Name = Folded(V);
            if (!std::any_of(Sites.begin(), Sites.end(),
                             [&](const QString& Site) { return Name.contains(Site); }))
                Authors += NamesOf(V);
        }
        F.SetAuthors(Authors, Page(Tag));
    }
    // Kept apart from "language" because it ranks below the html tag's lang attribute, which is
    // read later.
    for (const QString& V : Meta.value(u"og:locale"_s))
        F.Add(u"locale"_s, ReadPageLanguage(V), Page(u"og:locale"_s));
    F.NewsKeywords = Meta.contains(u"news_keywords"_s);
}

QString AddressOf(const QString& Href, const QUrl& Base) {
    // A relative address is completed from Base. Anything that does not end up as http or https
    // with a host, such as a mailto: link, gives an empty string, which Add ignores.
    const QUrl Url = Base.resolved(QUrl(Href.trimmed()));
    const QString Scheme = Url.scheme().toLower();
    if ((Scheme != u"http"_s && Scheme != u"https"_s) || Url.host().isEmpty())
        return {};
    return Url.toString(QUrl::FullyEncoded);
}

// ---- The record -----------------------------------------------------------

CiteKind KindOf(const PageFacts& F, const MetaTags& Meta) {
    // True when the tag has at least one value that is not blank, so a tag a page leaves empty
    // does not decide the kind.
    const auto Given = [&](const QString& Tag) {
        for (const QString& V : Meta.value(Tag))
            if (!CollapseBlanks(V).isEmpty())
                return true;
        return false;
    };
    // The first match wins: signs of a journal come before signs of news, and a page with neither
    // is a web page.
    if (Given(u"citation_journal_title"_s) || Given(u"citation_doi"_s) ||
        F.MainTypes.contains(u"ScholarlyArticle"_s) ||
        F.MainTypes.contains(u"MedicalScholarlyArticle"_s))
        return ckJournal;
    for (const QString& T : F.MainTypes)
        if (T.endsWith(u"NewsArticle"_s))
            return ckNews;
    if (F.NewsPublisher || F.NewsKeywords)
        return ckNews;
    return ckWeb;
}

QString WorkLabel(CiteKind Kind) {
    switch (Kind) {
    case ckJournal:
        return u"journal"_s;
    case ckNews:
        return u"work"_s;
    default:
        return u"booktitle"_s;
    }
}

} // namespace

FoundName ReadPageName(QStringView Text) {
    const QString Clean = CollapseBlanks(Text);
    FoundName Name;
    // Addresses and "@" handles stand in author tags too, but they are not names. The empty result
    // makes callers skip them.
    if (Clean.isEmpty() || IsWebAddress(Clean) || Clean.startsWith(u'@'))
        return Name;
    const QStringList Words = Clean.split(u' ');
    // Several people in one text, or more than one comma, cannot be split reliably into family and
    // given name, so the text stays whole.
    if (JoinsPeople(Words) || Clean.count(u',') > 1) {
        Name.Whole = Clean;
        return Name;
    }
    if (const qsizetype Comma = Clean.indexOf(u','); Comma >= 0) {
        const QString Before = Clean.left(Comma).trimmed();
        const QString After = Clean.mid(Comma + 1).trimmed();
        if (IsSuffix(After)) {
            // "Given Family, Jr."
            FoundName Split = ReadPageName(Before);
            // The part before the comma holds no comma itself, so the call above goes no deeper.
            // "Ann Lee, Jr." gives the family name "Lee" and the first name "Ann, Jr.".
            if (!Split.IsWhole())
                Split.First += u", "_s + After;
            return Split;
        }
        // With one side of the comma empty, as in "Lee,", the other side is the whole name.
        if (Before.isEmpty() || After.isEmpty()) {
            Name.Whole = Before + After;
            return Name;
        }
        Name.Last = Before;
        Name.First = After;
        return Name;
    }
    qsizetype End = Words.size();
    QString Suffix;
    // Needs at least three words, so that a given and a family name remain once the suffix is set
    // aside.
    if (End > 2 && IsSuffix(Words.last())) {
        Suffix = Words.last();
        --End;
    }
    if (End < 2) {
        Name.Whole = Clean;
        return Name;
    }
    // Starts at the last word and moves left over particles: "Anna van der Berg" goes from index 3
    // to 1 and gives "van der Berg" and "Anna". It stops at 1, so the first word always stays in
    // the given name.
    qsizetype LastStart = End - 1;
    while (LastStart > 1 && IsParticle(Words.at(LastStart - 1)))
        --LastStart;
    Name.Last = Words.mid(LastStart, End - LastStart).join(u' ');
    Name.First = Words.mid(0, LastStart).join(u' ');
    if (!Suffix.isEmpty())
        Name.First += u", "_s + Suffix;
    return Name;
}

QString ReadPageDate(QStringView Text) {
    const QString T = CollapseBlanks(Text);
    if (T.isEmpty())
        return {};
    // Reads exactly Count digits at From, and fails if the text is too short. toInt alone would
    // also accept a sign, as in "+201", hence the separate test of each character.
    const auto Number = [&](qsizetype From, qsizetype Count, int& Value) {
        if (From + Count > T.size())
            return false;
        bool Ok = false;
        Value = T.mid(From, Count).toInt(&Ok);
        for (const QChar C : T.mid(From, Count))
            if (!C.isDigit())
                return false;
        return Ok;
    };
    int Year = 0;
    int Month = 0;
    int Day = 0;
    // 2017-06-11T14:00:33+00:00, 2017/06/12, 2017-06, 2017
    if (Number(0, 4, Year)) {
        // A text that starts with four digits is settled within this block; if no form fits, the
        // result is empty and the forms below are not tried.
        if (T.size() == 4)
            return IsoDate(Year, 0, 0);
        const QChar Sep = T[4];
        if ((Sep == u'-' || Sep == u'/' || Sep == u'.') && Number(5, 2, Month)) {
            if (T.size() == 7)
                return IsoDate(Year, Month, 0);
            // Both separators must be the same, and no digit may follow the day.
            // "2017-06-11T14:00:33" passes and loses its time, while "2017-06-111" is refused.
            if (T.size() >= 10 && T[7] == Sep && Number(8, 2, Day) &&
                (T.size() == 10 || !T[10].isDigit()))
                return IsoDate(Year, Month, Day);
            return {};
        }
        // 2012 Nov 26, 2012 Nov
        const QStringList Words = T.split(u' ');
        if (Words.size() >= 2 && Words.size() <= 3 && Sep == u' ') {
            Month = EnglishMonth(Words.at(1));
            if (Month > 0 && Words.size() == 2)
                return IsoDate(Year, Month, 0);
            bool Ok = false;
            Day = Words.value(2).toInt(&Ok);
            if (Month > 0 && Ok)
                return IsoDate(Year, Month, Day);
        }
        return {};
    }
    // Thu, 20 Jun 2019 12:55:10 GMT
    QString Rest = T;
    // Takes off a weekday. "Wednesday," has its comma at index 9, the furthest allowed. In "June
    // 20, 2019" a blank stands before the comma, so the month and day stay.
    if (const qsizetype Comma = Rest.indexOf(u',');
        Comma > 0 && Comma <= 9 && HasLetter(Rest.left(Comma)) && !Rest.left(Comma).contains(u' '))
        Rest = Rest.mid(Comma + 1).trimmed();
    const QStringList Words = Rest.split(u' ');
    // A colon in the fourth word marks a time, so the first three are day, month and year. If they
    // do not read as such, the general reader below still gets the text.
    if (Words.size() >= 4 && Words.at(3).contains(u':')) {
        bool DayOk = false;
        bool YearOk = false;
        Day = Words.at(0).toInt(&DayOk);
        Month = EnglishMonth(Words.at(1));
        Year = Words.at(2).toInt(&YearOk);
        if (DayOk && YearOk && Month > 0)
            return IsoDate(Year, Month, Day);
    }
    if (const std::optional<WikiDate> D = EnglishDates().Read(Rest))
        return IsoDate(D->Year, D->Month, D->Day);
    return {};
}

QString ReadPageLanguage(QStringView Text) {
    QString Tag = Text.trimmed().toString();
    Tag.replace(u'_', u'-');
    if (Tag.isEmpty())
        return {};
    // "en_US" has become "en-US" and gives "en"; without a hyphen the whole tag is taken.
    const QString Primary = Tag.left(Tag.indexOf(u'-')).toLower();
    const auto IsLetters = [](const QString& S) {
        for (const QChar C : S)
            if (C.unicode() < u'a' || C.unicode() > u'z')
                return false;
        return true;
    };
    if (Primary.size() == 2 && IsLetters(Primary))
        return Primary;
    // A three-letter code is looked up without its region, anything else as the whole tag.
    // Whatever comes back is cut to its primary part and kept only if that has two characters.
    const QString Code = LanguageCode(Primary.size() == 3 ? QStringView(Primary) : Tag);
    const QString CodePrimary = Code.left(Code.indexOf(u'-'));
    return CodePrimary.size() == 2 ? CodePrimary : QString();
}

// Works in stages that depend on each other: collect the tags, rank each fact's candidates, learn
// the site's names, take them off the titles, then fill the citation from the first candidates. A
// source moved up or down changes which value wins.
FoundCitation ReadPageMetadata(const QByteArray& Bytes, const QByteArray& ContentType,
                               const QUrl& FinalUrl) {
    const QString Html = DecodePage(Bytes, ContentType);
    const QList<HtmlTag> Tags = ScanHtmlTags(Html);

    MetaTags Meta;
    JsonLd Ld;
    QString TitleTag;
    QString HtmlLang;
    QString ContentLanguage;
    QString Canonical;
    // The page's own address serves until a base tag gives another, so it is also the fallback for
    // a base that AddressOf rejects.
    QUrl Base = FinalUrl;
    QStringList MicrodataDates;
    for (const HtmlTag& Tag : Tags) {
        if (Tag.Name == u"meta") {
            const QString Content = Tag.Attribute(u"content");
            // A set, so a tag with the same key in both name and property adds its content once.
            QSet<QString> Keys;
            for (const QStringView Attr : {u"name", u"property"})
                if (const QString Key = Tag.Attribute(Attr).trimmed().toLower(); !Key.isEmpty())
                    Keys.insert(Key);
            for (const QString& Key : Keys)
                Meta[Key].append(Content);
            if (Tag.Attribute(u"http-equiv").compare(u"content-language", Qt::CaseInsensitive) == 0)
                ContentLanguage = Content;
        } else if (Tag.Name == u"script") {
            Ld.AddBlock(Tag.Text);
        } else if (Tag.Name == u"title") {
            TitleTag = Tag.Text;
        } else if (Tag.Name == u"html" && HtmlLang.isEmpty()) {
            HtmlLang = Tag.Attribute(u"lang");
        } else if (Tag.Name == u"base" && Tag.HasAttribute(u"href")) {
            if (const QString Href = AddressOf(Tag.Attribute(u"href"), FinalUrl); !Href.isEmpty())
                Base = QUrl(Href);
        } else if (Tag.Name == u"link" && Canonical.isEmpty() &&
                   Tag.Attribute(u"rel").split(u' ').contains(u"canonical"_s,
                                                              Qt::CaseInsensitive)) {
            Canonical = AddressOf(Tag.Attribute(u"href"), Base);
        }
        // Stands outside the chain above because a meta tag can carry itemprop as well as a name.
        // Tags with a datetime attribute give that, others their content.
        if (Tag.Attribute(u"itemprop") == u"datePublished")
            MicrodataDates.append(Tag.HasAttribute(u"datetime") ? Tag.Attribute(u"datetime")
                                                                : Tag.Attribute(u"content"));
    }

    // The order of the four readers ranks the sources: for the same key, an earlier one goes
    // first, and the first to name authors settles them.
    PageFacts F;
    ReadHighwire(Meta, F);
    ReadJsonLd(Ld, F);
    ReadDublinCore(Meta, F);
    ReadOpenGraph(Meta, F);
    for (const QString& V : MicrodataDates)
        F.Add(u"date"_s, ReadPageDate(V), Page(u"itemprop datePublished"_s));
    F.Add(u"pagetitle"_s, TitleTag, Page(u"<title>"_s));
    F.Add(u"language"_s, ReadPageLanguage(HtmlLang), Page(u"<html lang>"_s));
    // Moves the locale behind the html tag's language; Content-Language comes last.
    for (const Candidate& C : F.Values.value(u"locale"_s))
        F.Add(u"language"_s, C.Value, C.Origin);
    F.Add(u"language"_s, ReadPageLanguage(ContentLanguage), Page(u"Content-Language"_s));

    // The address, and a DOI from an address on doi.org.
    F.Add(u"url"_s, Canonical, Page(u"link rel=canonical"_s));
    for (const QString& V : Meta.value(u"og:url"_s))
        F.Add(u"url"_s, AddressOf(V, Base), Page(u"og:url"_s));
    // Runs before the page's own address is added, so only an address the page declares can give a
    // DOI here. The loop uses a copy, as F.Add changes the hash.
    for (const Candidate& C : QList<Candidate>(F.Values.value(u"url"_s)))
        F.Add(u"doi"_s, DoiOf(C.Value), C.Origin);
    // Comes last, as the fallback when the page declares no usable address. Address below is thus
    // the declared one if there is any.
    F.Add(u"url"_s, FinalUrl.toString(QUrl::FullyEncoded), u"page: address"_s);
    const QUrl Address(F.Get(u"url"_s));

    // The site's names, then the title without them.
    SiteNames Sites;
    for (const QString& Key : {u"site"_s, u"domainsite"_s})
        for (const Candidate& C : F.Values.value(Key))
            Sites.Known.insert(Folded(C.Value));
    for (const QUrl& U : {Address, FinalUrl}) {
        const QStringList Labels = U.host().split(u'.');
        for (qsizetype I = 0; I + 1 < Labels.size(); ++I)
            if (Labels.at(I) != u"www"_s)
                Sites.Known.insert(Folded(Labels.at(I)));
        Sites.Known.insert(Folded(U.host()));
    }
    Sites.Known.remove(QString());
    QString SiteFromTitle;
    // These join the titles already found, so a headline or citation title still comes first. The
    // first site name taken off a title is remembered.
    for (const Candidate& C : F.Values.value(u"pagetitle"_s)) {
        QString Site;
        const QString Title = WithoutSiteName(C.Value, Sites, Address, Site);
        F.Add(u"title"_s, Title, C.Origin);
        if (SiteFromTitle.isEmpty())
            SiteFromTitle = Site;
    }
    const Candidate Title = F.First(u"title"_s);
    // When no title could be cut at a known name, the title tag is compared with the chosen title,
    // and what it adds at one end is the site.
    if (SiteFromTitle.isEmpty())
        SiteFromTitle = TitleAddition(CollapseBlanks(TitleTag), Title.Value);
    // The <title> often gives the site's full name ("Le Club de Mediapart" for
    // "Club de Mediapart").
    const QString SiteGiven = Folded(F.Get(u"site"_s));
    if (!SiteGiven.isEmpty() && Folded(SiteFromTitle) != SiteGiven &&
        Folded(SiteFromTitle).contains(SiteGiven))
        F.Values[u"site"_s].prepend({SiteFromTitle, Page(u"<title>"_s)});
    else
        F.Add(u"site"_s, SiteFromTitle, Page(u"<title>"_s));
    for (const Candidate& C : F.Values.value(u"domainsite"_s))
        F.Add(u"site"_s, C.Value, C.Origin);
    // Added last, so it names the site only when no other source did.
    for (const QString& V : Meta.value(u"application-name"_s))
        F.Add(u"site"_s, V, Page(u"application-name"_s));

    FoundCitation Found;
    // A page without a title gives an empty citation, whatever else was found.
    if (F.Values.value(u"title"_s).isEmpty())
        return Found;
    Found.Kind = KindOf(F, Meta);
    const auto Set = [&](const QString& Label, const QString& Key) {
        const Candidate C = F.First(Key);
        Found.Set(Label, C.Value, C.Origin);
    };
    Set(u"title"_s, u"title"_s);
    const QString Work = WorkLabel(Found.Kind);
    if (Found.Kind == ckJournal) {
        // The site's name stands in when the page names no journal. It goes to "via" only when it
        // differs from the work, so the same name is not given twice.
        Set(Work, u"journal"_s);
        Set(Work, u"site"_s);
        if (Folded(F.Get(u"site"_s)) != Folded(Found.Get(Work)))
            Set(u"via"_s, u"site"_s);
    } else {
        Set(Work, u"site"_s);
    }
    // A path of "" or "/" without a query is the site's front page, whose date is left out.
    const bool HomePage = Address.path().size() <= 1 && !Address.hasQuery();
    if (!HomePage)
        Set(u"date"_s, u"date"_s);
    // Compared in folded form, so a publisher that differs from the work or "via" only in case,
    // accents or punctuation is not repeated.
    if (const QString P = F.Get(u"publisher"_s);
        Folded(P) != Folded(Found.Get(Work)) && Folded(P) != Folded(Found.Get(u"via"_s)))
        Set(u"publisher"_s, u"publisher"_s);
    Set(u"volume"_s, u"volume"_s);
    Set(u"issue"_s, u"issue"_s);
    const Candidate FirstPage = F.First(u"firstpage"_s);
    const QString LastPage = F.Get(u"lastpage"_s);
    // First page 12 and last page 19 give "12-19". Equal pages give one number, and a last page
    // without a first gives nothing.
    Found.Set(u"pages"_s,
              LastPage.isEmpty() || LastPage == FirstPage.Value || FirstPage.Value.isEmpty()
                  ? FirstPage.Value
                  : FirstPage.Value + u'-' + LastPage,
              FirstPage.Origin);
    for (const QString& Key : {u"doi"_s, u"pmid"_s, u"issn"_s, u"isbn"_s, u"arxiv"_s})
        Set(Key, Key);
    Set(u"language"_s, u"language"_s);
    Set(u"url"_s, u"url"_s);
    // Authors do not pass through Set, so their origin is added by hand.
    if (!F.Authors.isEmpty()) {
        Found.Authors = F.Authors;
        Found.Origins.append({u"authors"_s, F.AuthorsOrigin});
    }
    return Found;
}

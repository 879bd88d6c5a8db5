// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/FoundText.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

#include "autofill/HtmlEntities.h"

using namespace Qt::StringLiterals;

namespace {

// Lower-case words that belong to the family name that follows them.
bool IsParticle(QStringView Word) {
    static const QStringList Particles{
        u"van"_s,   u"von"_s, u"de"_s,  u"der"_s, u"den"_s, u"da"_s,  u"di"_s,  u"du"_s, u"del"_s,
        u"della"_s, u"dos"_s, u"das"_s, u"la"_s,  u"le"_s,  u"ten"_s, u"ter"_s, u"af"_s, u"zu"_s,
        u"zur"_s,   u"y"_s,   u"bin"_s, u"ibn"_s, u"al"_s,  u"el"_s,  u"op"_s,  u"'t"_s, u"d'"_s};
    // The comparison is case-sensitive: in "Ludwig Van Beethoven" the capitalised "Van" stays with
    // the given names.
    return Particles.contains(Word.toString());
}

// Case does not matter here, so "Jr", "JR." and "III" all match.
bool IsSuffix(QStringView Word) {
    static const QStringList Suffixes{u"jr"_s,  u"jr."_s, u"sr"_s,  u"sr."_s, u"ii"_s,
                                      u"iii"_s, u"iv"_s,  u"2nd"_s, u"3rd"_s};
    return Suffixes.contains(Word.toString().toLower());
}

// Only "jr" and "sr" gain a full stop; "III" or "2nd" stays as written.
QString Suffixed(QString Suffix) {
    if (Suffix.compare(u"jr"_s, Qt::CaseInsensitive) == 0 ||
        Suffix.compare(u"sr"_s, Qt::CaseInsensitive) == 0)
        Suffix += u'.';
    return Suffix;
}

// Runs of spaces, tabs and line breaks made one space; a no-break space in a
// name (as some organisations' names have) stays.
QString CollapseSpaces(QStringView Text) {
    QString Out;
    Out.reserve(Text.size());
    bool Blank = false;
    for (const QChar C : Text) {
        if (C == u' ' || C == u'\t' || C == u'\n' || C == u'\r') {
            Blank = true;
            continue;
        }
        // A blank is written only once another character follows, so none is left at either end.
        if (Blank && !Out.isEmpty())
            Out += u' ';
        Blank = false;
        Out += C;
    }
    return Out;
}

// The footnote goes first, because removing the tags first would leave its mark in the text:
// "Theory<sup>1</sup>" would become "Theory1". A tag needs a letter right after "<" or "</", so "a
// < b" stays.
QString StripTags(const QString& Text) {
    static const QRegularExpression Footnote(
        u"<sup>\\s*[0-9*\u2020\u2021a-z,]{1,4}\\s*</sup>\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression Tag(u"</?[A-Za-z][A-Za-z0-9:_-]*(\\s[^<>]*)?/?>"_s);
    QString Out = Text;
    Out.remove(Footnote);
    Out.remove(Tag);
    return Out;
}

} // namespace

QString CleanTitle(QStringView Raw) {
    // Each round removes the markup one level of escaping has shown.
    QString Text = Raw.toString();
    // Each round strips first and decodes after. "&amp;lt;i&amp;gt;Homo" becomes "&lt;i&gt;Homo",
    // then "<i>Homo", and the third round strips the tag. The limit bounds the work on deeply
    // escaped text.
    for (int Round = 0; Round < 3; ++Round) {
        const QString Next = DecodeHtmlEntities(StripTags(Text));
        if (Next == Text)
            break;
        Text = Next;
    }
    // Strips once more, since the last round may have ended by decoding a tag into view.
    return CollapseBlanks(StripTags(Text));
}

QString JoinSubtitle(const QString& Title, const QString& Subtitle) {
    if (Subtitle.isEmpty() || Title.endsWith(Subtitle, Qt::CaseInsensitive))
        return Title;
    if (Title.isEmpty())
        return Subtitle;
    // A title that ends in punctuation takes only a space: "Who Rules?" and "A Study" give "Who
    // Rules? A Study".
    if (Title.endsWith(u':') || Title.endsWith(u'?') || Title.endsWith(u'!') ||
        Title.endsWith(u'.'))
        return Title + u' ' + Subtitle;
    return Title + u": "_s + Subtitle;
}

FoundName SplitDisplayName(QStringView Name) {
    QStringList Words = CollapseSpaces(Name).split(u' ', Qt::SkipEmptyParts);
    FoundName N;
    QString Suffix;
    // More than two words are required, so at least two remain after the suffix is taken and the
    // one-word return below cannot lose it.
    if (Words.size() > 2 && IsSuffix(Words.last()))
        Suffix = Suffixed(Words.takeLast());
    // In "Martin Luther King, Jr." the comma belongs to the suffix and would otherwise end up in
    // the family name.
    if (!Words.isEmpty() && Words.last().endsWith(u',') && !Suffix.isEmpty())
        Words.last().chop(1);
    if (Words.size() < 2) {
        N.Whole = Words.join(u' ');
        return N;
    }
    qsizetype Family = Words.size() - 1;
    // Walks back over particles but stops at 1, so the first word always counts as given. In
    // "Charles de la Tour" Family goes from 3 to 1, giving "de la Tour" and "Charles".
    while (Family > 1 && IsParticle(Words.at(Family - 1)))
        --Family;
    return NameFromParts(Words.mid(Family).join(u' '), Words.first(Family).join(u' '), {}, Suffix);
}

FoundName NameFromParts(const QString& Family, const QString& Given, const QString& Particle,
                        const QString& Suffix) {
    FoundName N;
    N.Last = CollapseSpaces(Particle.isEmpty() ? Family : Particle + u' ' + Family);
    N.First = CollapseSpaces(Given);
    if (!Suffix.trimmed().isEmpty())
        N.First += (N.First.isEmpty() ? QString() : u", "_s) + Suffix.trimmed();
    if (N.Last.isEmpty() && !N.First.isEmpty()) {
        // A given name alone is the whole name the source has.
        N.Whole = N.First;
        // First must be emptied, as IsWhole looks only at the two parts and would otherwise deny
        // that this is a whole name.
        N.First.clear();
    }
    return N;
}

QString PageRange(QStringView Pages) {
    static const QRegularExpression Range(
        u"^([A-Za-z]*)(\\d+)\\s*[-\u2010\u2013]\\s*([A-Za-z]*)(\\d+)$"_s);
    const QString Text = Pages.trimmed().toString();
    const auto M = Range.match(Text);
    if (!M.hasMatch())
        return Text;
    const QString Prefix = M.captured(1);
    const QString From = M.captured(2);
    QString To = M.captured(4);
    // A prefix on the end must equal the one on the start; "A12-B15" and "36-D41" are returned as
    // given, only trimmed.
    if (!M.captured(3).isEmpty() && M.captured(3) != Prefix)
        return Text;
    // A shorter end borrows the leading digits it lacks: for "1208-18" the first 4 - 2 = 2 digits,
    // "12", go before "18". Working on text keeps leading zeros.
    if (To.size() < From.size())
        To = From.first(From.size() - To.size()) + To;
    return Prefix + From + u'\u2013' + Prefix + To;
}

// Keeps as much of the date as is valid: month 13 leaves the year alone, and 30 February 2023
// gives "2023-02". The year is padded to four digits, so 476 becomes "0476".
QString IsoDate(int Year, int Month, int Day) {
    if (Year < 1 || Year > 9999)
        return {};
    const QString Y = u"%1"_s.arg(Year, 4, 10, QChar(u'0'));
    if (Month < 1 || Month > 12)
        return Y;
    const QString YM = Y + u"-%1"_s.arg(Month, 2, 10, QChar(u'0'));
    if (Day < 1)
        return YM;
    if (!QDate(Year, Month, Day).isValid())
        return YM;
    return YM + u"-%1"_s.arg(Day, 2, 10, QChar(u'0'));
}

QString FirstText(const QJsonValue& Value) {
    if (Value.isString())
        return Value.toString();
    // A volume or an issue some agencies give as a number.
    if (Value.isDouble() && Value.toDouble() == double(qint64(Value.toDouble())))
        return QString::number(qint64(Value.toDouble()));
    // Anything that is not an array reads as an empty one, so null, an object or a fraction such
    // as 12.5 ends in the empty result. Items that are not strings are skipped.
    for (const QJsonValue& Item : Value.toArray())
        if (Item.isString() && !Item.toString().trimmed().isEmpty())
            return Item.toString();
    return {};
}

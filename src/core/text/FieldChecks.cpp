// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/FieldChecks.h"

#include "base/Translation.h"
#include "text/WikiDate.h"

#include <array>
#include <string_view>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool IsAsciiDigit(QChar Ch) {
    return Ch >= u'0' && Ch <= u'9';
}

int DigitValue(QChar Ch) {
    return Ch.unicode() - u'0';
}

bool HasBlank(QStringView Text) {
    for (QChar Ch : Text)
        if (Ch.isSpace())
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// ISBN, ISSN
// ---------------------------------------------------------------------------

// ISBN-10 and ISSN: the digits weighted from Digits.size() down to 1, X being
// 10, sum to a multiple of 11.
bool Mod11Holds(QStringView Digits) {
    int Sum = 0;
    int Weight = int(Digits.size());
    for (QChar Ch : Digits)
        Sum += (Ch == u'X' ? 10 : DigitValue(Ch)) * Weight--;
    return Sum % 11 == 0;
}

// ISBN-13: the digits weighted 1, 3, 1, 3, ... sum to a multiple of 10.
bool Mod10Holds(QStringView Digits) {
    int Sum = 0;
    for (qsizetype I = 0; I < Digits.size(); ++I)
        Sum += DigitValue(Digits[I]) * (I % 2 == 0 ? 1 : 3);
    return Sum % 10 == 0;
}

// The digits of an ISBN or ISSN without its hyphens and blanks, x as X; false
// when Value has another character.
bool IdentifierDigits(QStringView Value, QString& Digits) {
    Digits.clear();
    for (QChar Ch : Value) {
        if (IsAsciiDigit(Ch))
            Digits += Ch;
        else if (Ch == u'X' || Ch == u'x')
            Digits += u'X';
        else if (Ch != u'-' && !Ch.isSpace())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// DOI
// ---------------------------------------------------------------------------

// The prefixes NormalizeDoi takes off, in lower case; the longer first.
constexpr std::array<std::u16string_view, 9> DoiPrefixes{{
    u"https://dx.doi.org/",
    u"http://dx.doi.org/",
    u"https://www.doi.org/",
    u"http://www.doi.org/",
    u"https://doi.org/",
    u"http://doi.org/",
    u"dx.doi.org/",
    u"doi.org/",
    u"doi:",
}};

// Value without a DOI prefix; Stripped tells whether it had one.
QStringView WithoutDoiPrefix(QStringView Value, bool& Stripped) {
    Stripped = false;
    for (std::u16string_view Prefix : DoiPrefixes) {
        const QStringView P(Prefix.data(), qsizetype(Prefix.size()));
        if (Value.startsWith(P, Qt::CaseInsensitive)) {
            Stripped = true;
            return Value.sliced(P.size()).trimmed();
        }
    }
    return Value;
}

int HexValue(QChar Ch) {
    if (IsAsciiDigit(Ch))
        return DigitValue(Ch);
    if (Ch >= u'a' && Ch <= u'f')
        return Ch.unicode() - u'a' + 10;
    if (Ch >= u'A' && Ch <= u'F')
        return Ch.unicode() - u'A' + 10;
    return -1;
}

// Text with each %XX replaced by its byte, the bytes read as UTF-8; a % that
// starts no escape stays.
QString PercentDecoded(QStringView Text) {
    if (!Text.contains(u'%'))
        return Text.toString();
    const QByteArray Bytes = Text.toUtf8();
    QByteArray Out;
    Out.reserve(Bytes.size());
    for (qsizetype I = 0; I < Bytes.size(); ++I) {
        int High = -1, Low = -1;
        if (Bytes[I] == '%' && I + 2 < Bytes.size() &&
            (High = HexValue(QLatin1Char(Bytes[I + 1]))) >= 0 &&
            (Low = HexValue(QLatin1Char(Bytes[I + 2]))) >= 0) {
            Out += char(High * 16 + Low);
            I += 2;
        } else {
            Out += Bytes[I];
        }
    }
    return QString::fromUtf8(Out);
}

// What is wrong with Doi written alone, without prefix; empty when nothing.
QString BareDoiProblem(QStringView Doi) {
    // 10. and the registrant: four to nine digits, then perhaps subdivisions.
    qsizetype I = 0;
    const qsizetype N = Doi.size();
    bool Registrant = Doi.startsWith(u"10.");
    if (Registrant) {
        I = 3;
        while (I < N && IsAsciiDigit(Doi[I]))
            ++I;
        Registrant = I - 3 >= 4 && I - 3 <= 9;
        while (Registrant && I < N && Doi[I] == u'.') {
            const qsizetype Start = ++I;
            while (I < N && IsAsciiDigit(Doi[I]))
                ++I;
            Registrant = I > Start;
        }
        Registrant = Registrant && I < N && Doi[I] == u'/';
    }
    if (HasBlank(Doi))
        return tr_("A DOI has no spaces");
    if (!Registrant)
        return tr_("A DOI begins with 10., four to nine digits and a slash");
    if (I + 1 == N)
        return tr_("The DOI has nothing after the slash");
    if (Doi.endsWith(u'.') || Doi.endsWith(u','))
        return tr_("A DOI does not end with a full stop or a comma");
    return {};
}

// ---------------------------------------------------------------------------
// URL
// ---------------------------------------------------------------------------

// The length of what may be a scheme at the start of Value: a letter, then
// letters, digits, +, - and dots.
qsizetype SchemeLength(QStringView Value) {
    qsizetype I = 0;
    while (I < Value.size()) {
        const QChar Ch = Value[I];
        const bool Fits = Ch.isLetter() ||
                          (I > 0 && (IsAsciiDigit(Ch) || Ch == u'+' || Ch == u'-' || Ch == u'.'));
        if (!Fits)
            break;
        ++I;
    }
    return I;
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

enum class FieldCheck { None, Isbn, Issn, Doi, Url, Date };

// Label in lower case, without hyphens, underscores and blanks.
QString FoldedLabel(QStringView Label) {
    QString Folded;
    Folded.reserve(Label.size());
    for (QChar Ch : Label)
        if (Ch != u'-' && Ch != u'_' && !Ch.isSpace())
            Folded += Ch.toLower();
    return Folded;
}

FieldCheck CheckOf(QStringView Label) {
    static const std::array<std::pair<QStringView, FieldCheck>, 11> Checks{{
        {u"isbn", FieldCheck::Isbn},
        {u"issn", FieldCheck::Issn},
        {u"doi", FieldCheck::Doi},
        {u"url", FieldCheck::Url},
        {u"archiveurl", FieldCheck::Url},
        {u"chapterurl", FieldCheck::Url},
        {u"date", FieldCheck::Date},
        {u"accessdate", FieldCheck::Date},
        {u"archivedate", FieldCheck::Date},
        {u"publicationdate", FieldCheck::Date},
        {u"origdate", FieldCheck::Date},
    }};
    const QString Folded = FoldedLabel(Label);
    for (const auto& [Name, Check] : Checks)
        if (Folded == Name)
            return Check;
    return FieldCheck::None;
}

} // namespace

QString IsbnProblem(QStringView Value) {
    Value = Value.trimmed();
    if (Value.isEmpty())
        return {};
    QString Digits;
    if (!IdentifierDigits(Value, Digits))
        return tr_("An ISBN has only digits, hyphens and spaces");
    const qsizetype X = Digits.indexOf(u'X');
    if (X >= 0 && (X != Digits.size() - 1 || Digits.size() == 13))
        return tr_("Only the last character of an ISBN-10 may be X");
    if (Digits.size() != 10 && Digits.size() != 13)
        return tr_("An ISBN has 10 or 13 digits");
    if (Digits.size() == 13 && !Digits.startsWith(u"978"_s) && !Digits.startsWith(u"979"_s))
        return tr_("An ISBN-13 begins with 978 or 979");
    if (Digits.size() == 10 ? !Mod11Holds(Digits) : !Mod10Holds(Digits))
        return tr_("The ISBN's check digit is wrong");
    return {};
}

QString IssnProblem(QStringView Value) {
    Value = Value.trimmed();
    if (Value.isEmpty())
        return {};
    QString Digits;
    const bool Readable = IdentifierDigits(Value, Digits);
    const qsizetype X = Digits.indexOf(u'X');
    if (!Readable || Digits.size() != 8 || (X >= 0 && X != 7))
        return tr_("An ISSN has eight digits, such as 2049-3630");
    if (!Mod11Holds(Digits))
        return tr_("The ISSN's check digit is wrong");
    return {};
}

QString DoiProblem(QStringView Value) {
    Value = Value.trimmed();
    if (Value.isEmpty())
        return {};
    bool Stripped = false;
    const QStringView Bare = WithoutDoiPrefix(Value, Stripped);
    const QString Decoded = PercentDecoded(Bare);
    const QString Problem = BareDoiProblem(Decoded);
    if (Problem.isEmpty()) {
        if (Stripped)
            return tr_("Write the DOI alone, without doi.org or doi:");
        if (Decoded != Bare)
            // xgettext:no-c-format
            return tr_("Write the DOI without percent escapes such as %2F");
        return {};
    }
    // A % that stands for itself: the DOI as written may be fine.
    if (Decoded != Bare && BareDoiProblem(Bare).isEmpty())
        return Stripped ? tr_("Write the DOI alone, without doi.org or doi:") : QString();
    return Problem;
}

QString NormalizeDoi(QStringView Value) {
    bool Stripped = false;
    const QStringView Bare = WithoutDoiPrefix(Value.trimmed(), Stripped);
    if (Bare.isEmpty())
        return Value.toString();
    // Decoded when that gives a DOI, else as written when that is one.
    if (const QString Decoded = PercentDecoded(Bare); BareDoiProblem(Decoded).isEmpty())
        return Decoded;
    return BareDoiProblem(Bare).isEmpty() ? Bare.toString() : Value.toString();
}

QString DateProblem(QStringView Value, const DateReader& Reader) {
    return Reader.IsImpossibleDate(Value) ? tr_("No such date") : QString();
}

QString UrlProblem(QStringView Value) {
    Value = Value.trimmed();
    if (Value.isEmpty())
        return {};
    QStringView Rest;
    if (Value.startsWith(u"//")) {
        Rest = Value.sliced(2);
    } else {
        const qsizetype I = SchemeLength(Value);
        const QStringView Scheme = Value.first(I);
        const QStringView After = Value.sliced(I);
        // "example.org:8080/x" has a host and a port where a scheme would be.
        const bool HasScheme = I > 0 && After.startsWith(u':') && !Scheme.contains(u'.') &&
                               !(After.size() > 1 && IsAsciiDigit(After[1]));
        if (!HasScheme)
            return tr_("The address lacks http:// or https://");
        const bool Known = Scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
                           Scheme.compare(u"https", Qt::CaseInsensitive) == 0 ||
                           Scheme.compare(u"ftp", Qt::CaseInsensitive) == 0;
        if (!Known || !After.startsWith(u"://"))
            return tr_("An address begins with http://, https:// or ftp://");
        Rest = After.sliced(3);
    }
    // The authority ends at the path, the query or the fragment; the host is
    // what is left of it without user and port.
    qsizetype End = 0;
    while (End < Rest.size() && Rest[End] != u'/' && Rest[End] != u'?' && Rest[End] != u'#')
        ++End;
    QStringView Host = Rest.first(End);
    if (const qsizetype At = Host.lastIndexOf(u'@'); At >= 0)
        Host = Host.sliced(At + 1);
    if (Host.startsWith(u'[')) {
        const qsizetype Close = Host.indexOf(u']');
        Host = Close > 1 ? Host.first(Close + 1) : QStringView();
    } else if (const qsizetype Colon = Host.indexOf(u':'); Colon >= 0) {
        Host = Host.first(Colon);
    }
    if (Host.isEmpty())
        return tr_("The address has no host");
    if (HasBlank(Value))
        return tr_("An address has no spaces");
    return {};
}

QString FieldProblem(QStringView Label, QStringView Value, const DateReader& Reader) {
    switch (CheckOf(Label)) {
    case FieldCheck::Isbn:
        return IsbnProblem(Value);
    case FieldCheck::Issn:
        return IssnProblem(Value);
    case FieldCheck::Doi:
        return DoiProblem(Value);
    case FieldCheck::Url:
        return UrlProblem(Value);
    case FieldCheck::Date:
        return DateProblem(Value, Reader);
    case FieldCheck::None:
        break;
    }
    return {};
}

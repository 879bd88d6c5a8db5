// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/Identifier.h"

#include <QRegularExpression>
#include <QUrl>

#include "base/Translation.h"
#include "text/FieldChecks.h"

using namespace Qt::StringLiterals;

namespace {

Identifier Found(Identifier::Type Kind, const QString& Value) {
    Identifier Id;
    Id.Kind = Kind;
    Id.Value = Value;
    return Id;
}

Identifier Refused(const QString& Problem) {
    Identifier Id;
    Id.Problem = Problem;
    return Id;
}

// Digits and a final X of an ISBN written with hyphens or spaces; empty when
// Text holds anything else.
QString IsbnDigits(QStringView Text) {
    QString Digits;
    for (const QChar C : Text) {
        if (C.isDigit() && C.unicode() < 128)
            Digits += C;
        else if (C == u'x' || C == u'X')
            Digits += u'X';
        else if (C != u'-' && C != u' ' && C != u'\u2010' && C != u'\u2011')
            return {};
    }
    return Digits;
}

bool IsAsciiDigits(QStringView Text) {
    if (Text.isEmpty())
        return false;
    for (const QChar C : Text)
        if (C < u'0' || C > u'9')
            return false;
    return true;
}

bool IsDoiHost(const QString& Host) {
    const QString H = Host.toLower();
    return H == u"doi.org"_s || H == u"dx.doi.org"_s || H == u"www.doi.org"_s;
}

} // namespace

Identifier Identifier::Parse(QStringView Text) {
    const QString T = Text.trimmed().toString();
    if (T.isEmpty())
        return Refused(tr_("Type a DOI, an ISBN, a PubMed id or a web address"));
    const QString Lower = T.toLower();

    // A DOI as itself, with "doi:" or as an address of the DOI resolver.
    const bool WebAddress = Lower.startsWith(u"http://"_s) || Lower.startsWith(u"https://"_s);
    const QUrl Url(T, QUrl::TolerantMode);
    const bool ResolverAddress = WebAddress && Url.isValid() && IsDoiHost(Url.host());
    if (Lower.startsWith(u"10."_s) || Lower.startsWith(u"doi:"_s) || ResolverAddress ||
        Lower.startsWith(u"doi.org/"_s) || Lower.startsWith(u"dx.doi.org/"_s)) {
        // The resolver's address holds the DOI as its path, escaped as an address.
        const QString Doi = NormalizeDoi(ResolverAddress ? Url.path(QUrl::FullyDecoded).mid(1) : T);
        if (!DoiProblem(Doi).isEmpty())
            return Refused(FormatS(tr_("%s is not a DOI: %s"), {T, DoiProblem(Doi)}));
        return Found(Identifier::Doi, Doi);
    }

    if (WebAddress) {
        if (!Url.isValid() || Url.host().isEmpty() || T.contains(u' '))
            return Refused(FormatS(tr_("%s is not a web address that can be fetched"), {T}));
        return Found(Identifier::WebAddress, Url.toString());
    }

    // "PMID 123", "PMID: 123", "pmid:123".
    static const QRegularExpression PmidForm(u"^pmid\\s*:?\\s*(\\d{1,9})$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto M = PmidForm.match(T); M.hasMatch())
        return Found(Pmid, M.captured(1));

    // "ISBN 978-...", "ISBN-13: ...", "ISBN: ..." or the number alone.
    static const QRegularExpression IsbnPrefix(u"^isbn(?:-1[03])?\\s*:?\\s*"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    const auto Prefix = IsbnPrefix.match(T);
    const QString Rest = Prefix.hasMatch() ? T.mid(Prefix.capturedLength()) : T;
    const QString Digits = IsbnDigits(Rest);
    if (Prefix.hasMatch() || (!Digits.isEmpty() && Digits.size() >= 10 && Rest != Digits)) {
        // Written as an ISBN: the check digit decides.
        if (const QString Problem = IsbnProblem(Rest); !Problem.isEmpty() || Digits.isEmpty())
            return Refused(
                FormatS(tr_("%s is not an ISBN: %s"),
                        {T, Problem.isEmpty() ? tr_("An ISBN has 10 or 13 digits") : Problem}));
        return Found(Isbn, Digits);
    }
    if (IsAsciiDigits(T) || (T.size() == 10 && IsAsciiDigits(QStringView(T).first(9)) &&
                             (T.back() == u'X' || T.back() == u'x'))) {
        // Ten or thirteen digits are an ISBN when the check digit holds; a
        // PubMed id has at most nine digits (they are eight long today).
        if ((Digits.size() == 10 || Digits.size() == 13) && IsbnProblem(Digits).isEmpty())
            return Found(Isbn, Digits);
        if (T.size() <= 9)
            return Found(Pmid, QString::number(T.toLongLong()));
        if (Digits.size() == 10 || Digits.size() == 13)
            return Refused(FormatS(tr_("%s is not an ISBN: %s"), {T, IsbnProblem(Digits)}));
        return Refused(FormatS(
            tr_("%s is neither an ISBN (10 or 13 digits) nor a PubMed id (up to 9 digits)"), {T}));
    }
    return Refused(FormatS(tr_("%s is not a DOI, an ISBN, a PubMed id or a web address"), {T}));
}

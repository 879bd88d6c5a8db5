// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/HtmlEntities.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// What the bytes 0x80-0x9F mean in Windows-1252; pages that write "&#150;"
// mean the dash. 0 where the code page has nothing.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The names of the characters U+00A0 to U+00FF, in code point order.
constexpr const char16_t* Latin1Names[96] = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",
    u"uml",    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",
    u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot",
    u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest",
    u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
    u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
    u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
    u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml"};

// The Greek capitals from U+0391 by name (U+03A2 is no letter); the small
// letters from U+03B1 have the same names starting in lower case.
constexpr const char16_t* GreekNames[25] = {
    u"Alpha", u"Beta",   u"Gamma",   u"Delta", u"Epsilon", u"Zeta",    u"Eta",  u"Theta", u"Iota",
    u"Kappa", u"Lambda", u"Mu",      u"Nu",    u"Xi",      u"Omicron", u"Pi",   u"Rho",   nullptr,
    u"Sigma", u"Tau",    u"Upsilon", u"Phi",   u"Chi",     u"Psi",     u"Omega"};

// A plain pointer and code point, so that the table below can be a compile-time constant; the
// strings are made when the hash is built.
struct Named {
    const char16_t* Name;
    char32_t Ch;
};

// The other names pages commonly use.
constexpr Named OtherNames[] = {
    {u"amp", U'&'},         {u"lt", U'<'},          {u"gt", U'>'},         {u"quot", U'"'},
    {u"apos", U'\''},       {u"OElig", U'\u0152'},  {u"oelig", U'\u0153'}, {u"Scaron", U'\u0160'},
    {u"scaron", U'\u0161'}, {u"Yuml", U'\u0178'},   {u"fnof", U'\u0192'},  {u"circ", U'\u02C6'},
    {u"tilde", U'\u02DC'},  {u"ensp", U'\u2002'},   {u"emsp", U'\u2003'},  {u"thinsp", U'\u2009'},
    {u"zwnj", U'\u200C'},   {u"zwj", U'\u200D'},    {u"lrm", U'\u200E'},   {u"rlm", U'\u200F'},
    {u"ndash", U'\u2013'},  {u"mdash", U'\u2014'},  {u"lsquo", U'\u2018'}, {u"rsquo", U'\u2019'},
    {u"sbquo", U'\u201A'},  {u"ldquo", U'\u201C'},  {u"rdquo", U'\u201D'}, {u"bdquo", U'\u201E'},
    {u"dagger", U'\u2020'}, {u"Dagger", U'\u2021'}, {u"bull", U'\u2022'},  {u"hellip", U'\u2026'},
    {u"permil", U'\u2030'}, {u"prime", U'\u2032'},  {u"Prime", U'\u2033'}, {u"lsaquo", U'\u2039'},
    {u"rsaquo", U'\u203A'}, {u"oline", U'\u203E'},  {u"frasl", U'\u2044'}, {u"euro", U'\u20AC'},
    {u"trade", U'\u2122'},  {u"larr", U'\u2190'},   {u"uarr", U'\u2191'},  {u"rarr", U'\u2192'},
    {u"darr", U'\u2193'},   {u"harr", U'\u2194'},   {u"minus", U'\u2212'}, {u"le", U'\u2264'},
    {u"ge", U'\u2265'},     {u"ne", U'\u2260'},     {u"asymp", U'\u2248'}, {u"infin", U'\u221E'},
    {u"hyphen", U'\u2010'}, {u"dash", U'\u2010'},   {u"nbhy", U'\u2011'},  {u"numsp", U'\u2007'},
    {u"hairsp", U'\u200A'}, {u"NewLine", U'\n'},    {u"Tab", U'\t'},       {u"colon", U':'},
    {u"comma", U','},       {u"period", U'.'},      {u"excl", U'!'},       {u"quest", U'?'},
    {u"num", U'#'},         {u"dollar", U'$'},      {u"percnt", U'%'},     {u"lpar", U'('},
    {u"rpar", U')'},        {u"ast", U'*'},         {u"plus", U'+'},       {u"sol", U'/'},
    {u"semi", U';'},        {u"equals", U'='},      {u"commat", U'@'},     {u"lsqb", U'['},
    {u"rsqb", U']'},        {u"bsol", U'\\'},       {u"lowbar", U'_'},     {u"grave", U'`'},
    {u"lcub", U'{'},        {u"rcub", U'}'},        {u"verbar", U'|'},     {u"Hat", U'^'},
    {u"loz", U'\u25CA'},    {u"spades", U'\u2660'}, {u"clubs", U'\u2663'}, {u"hearts", U'\u2665'},
    {u"diams", U'\u2666'},  {u"star", U'\u2606'},   {u"starf", U'\u2605'}, {u"check", U'\u2713'},
    {u"cross", U'\u2717'},  {u"sim", U'\u223C'},    {u"half", U'\u00BD'},  {u"thetasym", U'\u03D1'},
    {u"upsih", U'\u03D2'},  {u"piv", U'\u03D6'},
};

// Joins the three tables into one lookup. Keys keep their case, which matters because "dagger" and
// "Dagger", or "eacute" and "Eacute", are different characters.
QHash<QString, char32_t> BuildNames() {
    QHash<QString, char32_t> Names;
    // The position gives the code point, so the table's order must not change: "eacute" stands at
    // 73, and 0xA0 + 73 is U+00E9.
    for (int I = 0; I < 96; ++I)
        Names.insert(QString::fromUtf16(Latin1Names[I]), char32_t(0xA0 + I));
    for (int I = 0; I < 25; ++I) {
        // The gap keeps the later letters aligned: "Sigma" at 18 gives 0x391 + 18 = U+03A3, and
        // "sigma" gives 0x3B1 + 18 = U+03C3.
        if (!GreekNames[I])
            continue;
        const QString Name = QString::fromUtf16(GreekNames[I]);
        Names.insert(Name, char32_t(0x391 + I));
        Names.insert(Name.left(1).toLower() + Name.mid(1), char32_t(0x3B1 + I));
    }
    // The small letter at the skipped position, U+03C2, is the final sigma, which has a name of
    // its own and no capital.
    Names.insert(u"sigmaf"_s, U'\u03C2');
    for (const Named& N : OtherNames)
        Names.insert(QString::fromUtf16(N.Name), N.Ch);
    return Names;
}

// The hash is built on the first call and then shared; initialisation of a local static is
// thread-safe in C++. Returning a reference means that iterators from separate calls belong to the
// same hash and can be compared.
const QHash<QString, char32_t>& EntityNames() {
    static const QHash<QString, char32_t> Names = BuildNames();
    return Names;
}

// Limited to ASCII, unlike QChar's own letter test, so an accented or non-Latin letter ends a
// name.
bool IsAsciiAlnum(QChar C) {
    const char16_t U = C.unicode();
    return (U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z');
}

// Both numeric and named references end here. Code 150 is 0x96, position 22 in the Windows-1252
// table, and becomes U+2013. A position holding 0 leaves the code as it is.
void AppendCodePoint(QString& Out, char32_t Code) {
    if (Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        Code = 0xFFFD;
    else if (Code >= 0x80 && Code <= 0x9F && Cp1252High[Code - 0x80] != 0)
        Code = Cp1252High[Code - 0x80];
    const char32_t One[1] = {Code};
    // Going through UCS-4 lets Qt write a surrogate pair for a code point above U+FFFF, which one
    // QChar cannot hold.
    Out += QString::fromUcs4(One, 1);
}

// Reads the numeric reference after "&#" at I; returns the position after it
// (after its ";" when there is one) and appends the character, or returns -1.
qsizetype ReadNumeric(QStringView Text, qsizetype I, QString& Out) {
    const qsizetype N = Text.size();
    bool Hex = false;
    if (I < N && (Text[I] == u'x' || Text[I] == u'X')) {
        Hex = true;
        ++I;
    }
    // Marks where digits must begin, after any "x", so that "&#;" and "&#x;" are recognised as
    // having none.
    const qsizetype Start = I;
    char32_t Code = 0;
    bool Overflow = false;
    for (; I < N; ++I) {
        const char16_t U = Text[I].unicode();
        int Digit;
        if (U >= u'0' && U <= u'9')
            Digit = U - u'0';
        else if (Hex && U >= u'a' && U <= u'f')
            Digit = U - u'a' + 10;
        else if (Hex && U >= u'A' && U <= u'F')
            Digit = U - u'A' + 10;
        else
            break;
        // After an overflow the digits are still consumed but no longer added, so the whole
        // reference is replaced and Code cannot wrap. The largest value reached is 0x10FFFF * 16 +
        // 15, which fits in 32 bits.
        if (!Overflow) {
            Code = Code * (Hex ? 16 : 10) + char32_t(Digit);
            Overflow = Code > 0x10FFFF;
        }
    }
    // Out is still untouched at this point, so the caller can write the "&" itself.
    if (I == Start)
        return -1;
    // 0x110000 is the first value past the Unicode range, which AppendCodePoint turns into U+FFFD.
    AppendCodePoint(Out, Overflow ? char32_t(0x110000) : Code);
    if (I < N && Text[I] == u';')
        ++I;
    return I;
}

} // namespace

// Makes a single pass and does not read its own output again: "&amp;lt;" gives "&lt;", not "<".
// CleanTitle relies on this when it peels off one level of escaping per round.
QString DecodeHtmlEntities(QStringView Text) {
    if (!Text.contains(u'&'))
        return Text.toString();
    QString Out;
    Out.reserve(Text.size());
    const qsizetype N = Text.size();
    qsizetype I = 0;
    while (I < N) {
        const qsizetype Amp = Text.indexOf(u'&', I);
        if (Amp < 0) {
            Out += Text.mid(I);
            break;
        }
        Out += Text.mid(I, Amp - I);
        I = Amp + 1;
        if (I < N && Text[I] == u'#') {
            const qsizetype After = ReadNumeric(Text, I + 1, Out);
            if (After >= 0) {
                I = After;
                continue;
            }
            Out += u'&';
            continue;
        }
        // A name is letters and digits, at most as long as the longest known.
        qsizetype End = I;
        while (End < N && End - I < 32 && IsAsciiAlnum(Text[End]))
            ++End;
        // Without a name or its ";" nothing is looked up, so "AT&T" and "&;" stay as they are.
        if (End > I && End < N && Text[End] == u';') {
            const auto Found = EntityNames().constFind(Text.mid(I, End - I).toString());
            if (Found != EntityNames().constEnd()) {
                AppendCodePoint(Out, *Found);
                I = End + 1;
                continue;
            }
        }
        Out += u'&';
    }
    return Out;
}

// Works like CollapseSpaces for names but on a wider set of blanks: a no-break space, which that
// one keeps, becomes an ordinary space here.
QString CollapseBlanks(QStringView Text) {
    QString Out;
    Out.reserve(Text.size());
    bool Blank = false;
    for (const QChar C : Text) {
        // The zero-width space U+200B is no space to isSpace() and needs its own test. Control
        // characters count as blanks too, so they separate words instead of joining them.
        if (C.isSpace() || C.unicode() == 0x200B || C.category() == QChar::Other_Control) {
            Blank = true;
            continue;
        }
        // The space waits for the next visible character, so leading and trailing blanks leave
        // nothing behind and text of blanks alone gives an empty string.
        if (Blank && !Out.isEmpty())
            Out += u' ';
        Blank = false;
        Out += C;
    }
    return Out;
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/WikiDate.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// A date of more tokens than this is no form the reader knows.
constexpr int MaxTokens = 12;

// One token of a date. Kind is 'n' for a number, 'm' for a month name, 'D' for
// the connecting word "de" (or the "d'" of "d'abril"), ' ' for blanks, and the
// character itself for punctuation and for 年, 月 and 日.
struct DateToken {
    char16_t Kind = 0;
    int Value = 0;        // a number's value, a month name's month
    int Digits = 0;       // a number's digits
    bool Ordinal = false; // a number written "1er", "1°" or "1º"
};

// The forms a date may take, as the sequence of token kinds. Fields says what
// each number is, in order: y a four-digit year, M a month of two digits, m a
// month of one or two, D a day of two digits, d a day of one or two, o the same
// or the ordinal 1.
struct DateForm {
    std::u16string_view Shape;
    std::string_view Fields;
};

constexpr std::array<DateForm, 15> DateForms{{
    {u"n-n-n", "yMD"},
    {u"n-n", "yM"},
    {u"n", "y"},
    {u"n.n.n", "dmy"},
    {u"n年n月n日", "ymd"},
    {u"n年n月", "ym"},
    {u"n年", "y"},
    {u"n m n", "oy"},     // 6 January 2020, 1er janvier 2021
    {u"n. m n", "dy"},    // 6. Januar 2020
    {u"m n, n", "dy"},    // January 6, 2020
    {u"m n n", "dy"},     // January 6 2020
    {u"n D m D n", "oy"}, // 3 de febrero de 2014
    {u"n Dm D n", "oy"},  // 6 d'abril de 2020
    {u"m n", "y"},        // June 2007
    {u"m D n", "y"},      // junio de 2007
}};

// English abbreviations, read in every edition; a dot may follow each.
constexpr std::array<std::pair<std::u16string_view, int>, 12> EnglishAbbreviations{{
    {u"jan", 1},
    {u"feb", 2},
    {u"mar", 3},
    {u"apr", 4},
    {u"jun", 6},
    {u"jul", 7},
    {u"aug", 8},
    {u"sep", 9},
    {u"sept", 9},
    {u"oct", 10},
    {u"nov", 11},
    {u"dec", 12},
}};

bool IsAsciiDigit(QChar Ch) {
    return Ch >= u'0' && Ch <= u'9';
}

bool IsApostrophe(QChar Ch) {
    return Ch == u'\'' || Ch == u'\u2019';
}

// The date characters of Chinese and Japanese, which are letters to Unicode.
bool IsCjkDateChar(QChar Ch) {
    return Ch == u'年' || Ch == u'月' || Ch == u'日';
}

// Adds Name for Month, or marks it as no month when another month has it.
void AddMonthName(QHash<QString, int>& Months, const QString& Name, int Month) {
    if (Name.isEmpty())
        return;
    const auto It = Months.constFind(Name);
    if (It == Months.cend())
        Months.insert(Name, Month);
    else if (*It != Month)
        Months[Name] = 0;
}

// Splits Text into DateTokens. False when Text has a character, a word or a
// number no date form has, or too many tokens.
bool Tokenize(QStringView Text, const QHash<QString, int>& Months, DateToken* Tokens, int& Count) {
    static const QString Nbsp = u"&nbsp;"_s;
    Count = 0;
    auto Push = [&](DateToken T) {
        if (Count == MaxTokens)
            return false;
        Tokens[Count++] = T;
        return true;
    };
    auto MonthOf = [&](const QString& Word) { return Months.value(Word, -1); };
    const qsizetype N = Text.size();
    qsizetype I = 0;
    while (I < N) {
        const QChar Ch = Text[I];
        if (Ch.isSpace() || (Ch == u'&' && Text.sliced(I).startsWith(Nbsp))) {
            I += Ch.isSpace() ? 1 : Nbsp.size();
            if (Count > 0 && Tokens[Count - 1].Kind != u' ' && !Push({u' '}))
                return false;
        } else if (IsAsciiDigit(Ch)) {
            DateToken T{u'n'};
            for (; I < N && IsAsciiDigit(Text[I]); ++I) {
                if (++T.Digits > 4)
                    return false;
                T.Value = T.Value * 10 + (Text[I].unicode() - u'0');
            }
            if (I < N && (Text[I] == u'°' || Text[I] == u'º')) {
                T.Ordinal = true;
                ++I;
            } else if (I + 1 < N && Text[I] == u'e' && Text[I + 1] == u'r' &&
                       (I + 2 == N || !Text[I + 2].isLetter())) {
                T.Ordinal = true;
                I += 2;
            }
            if (!Push(T))
                return false;
        } else if (IsCjkDateChar(Ch)) {
            if (!Push({Ch.unicode()}))
                return false;
            ++I;
        } else if (Ch.isLetter()) {
            const qsizetype Start = I;
            while (I < N && !IsCjkDateChar(Text[I]) &&
                   (Text[I].isLetter() ||
                    (IsApostrophe(Text[I]) && I + 1 < N && Text[I + 1].isLetter())))
                ++I;
            const QString Word = Text.mid(Start, I - Start).toString().toLower();
            int Month = -1;
            if (I < N && Text[I] == u'.')
                Month = MonthOf(Word + u'.');
            if (Month >= 0)
                ++I;
            else
                Month = MonthOf(Word);
            if (Month > 0) {
                if (!Push({u'm', Month}))
                    return false;
            } else if (Month == 0) {
                return false; // two months have this name
            } else if (Word == u"de"_s) {
                if (!Push({u'D'}))
                    return false;
            } else if (Word.size() > 2 && Word[0] == u'd' && IsApostrophe(Word[1]) &&
                       (Month = MonthOf(Word.mid(2))) > 0) {
                if (!Push({u'D'}) || !Push({u'm', Month}))
                    return false;
            } else {
                return false;
            }
        } else if (Ch == u'-' || Ch == u'.' || Ch == u',') {
            if (!Push({Ch.unicode()}))
                return false;
            ++I;
        } else {
            return false;
        }
    }
    if (Count > 0 && Tokens[Count - 1].Kind == u' ')
        --Count;
    return true;
}

// Takes the numbers of Tokens as Fields says; false when one does not fit.
bool TakeFields(const DateToken* Tokens, int Count, std::string_view Fields, WikiDate& D) {
    size_t F = 0;
    for (int I = 0; I < Count; ++I) {
        const DateToken& T = Tokens[I];
        if (T.Kind == u'm') {
            D.Month = T.Value;
            continue;
        }
        if (T.Kind != u'n')
            continue;
        const char Field = Fields[F++];
        if (T.Ordinal && (Field != 'o' || T.Value != 1))
            return false;
        switch (Field) {
        case 'y':
            if (T.Digits != 4 || T.Value == 0)
                return false;
            D.Year = T.Value;
            break;
        case 'M':
        case 'm':
            if (Field == 'M' ? T.Digits != 2 : T.Digits > 2)
                return false;
            D.Month = T.Value;
            break;
        case 'D':
        case 'd':
        case 'o':
            if (Field == 'D' ? T.Digits != 2 : T.Digits > 2)
                return false;
            D.Day = T.Value;
            break;
        }
    }
    return true;
}

bool IsValidDate(const WikiDate& D) {
    if (D.Year < 1)
        return false;
    if (D.Month == 0)
        return D.Day == 0;
    if (D.Month > 12)
        return false;
    return D.Day == 0 || QDate::isValid(D.Year, D.Month, D.Day);
}

// ---------------------------------------------------------------------------
// Patterns
// ---------------------------------------------------------------------------

enum class PartKind { Literal, Year, Month, Month2, MonthName, Day, Day2 };

struct PatternPart {
    PartKind Kind = PartKind::Literal;
    QString Text; // a literal's text
};

using PatternParts = QList<PatternPart>;

PatternParts ParsePatternText(QStringView Pattern);

// Patterns are few and met again and again (one per edition): each thread
// parses a pattern once.

struct ParsedPattern {
    QString Pattern;
    PatternParts Full;
    PatternParts MonthYear; // filled on first use
    bool HasMonthYear = false;
};

ParsedPattern& Parsed(QStringView Pattern) {
    thread_local std::vector<ParsedPattern> Cache;
    for (ParsedPattern& P : Cache)
        if (P.Pattern == Pattern)
            return P;
    if (Cache.size() > 64)
        Cache.clear();
    Cache.push_back({Pattern.toString(), ParsePatternText(Pattern), {}, false});
    return Cache.back();
}

PatternParts ParsePatternText(QStringView Pattern) {
    PatternParts Parts;
    auto AddLiteral = [&](QStringView Text) {
        if (Text.isEmpty())
            return;
        if (!Parts.isEmpty() && Parts.constLast().Kind == PartKind::Literal)
            Parts.last().Text += Text;
        else
            Parts.append({PartKind::Literal, Text.toString()});
    };
    const qsizetype N = Pattern.size();
    qsizetype I = 0;
    while (I < N) {
        const QChar Ch = Pattern[I];
        if (Ch == u'\'') {
            if (I + 1 < N && Pattern[I + 1] == u'\'') { // '' is a quote
                AddLiteral(u"'");
                I += 2;
                continue;
            }
            ++I;
            while (I < N) {
                if (Pattern[I] != u'\'') {
                    AddLiteral(Pattern.sliced(I, 1));
                    ++I;
                } else if (I + 1 < N && Pattern[I + 1] == u'\'') {
                    AddLiteral(u"'");
                    I += 2;
                } else {
                    ++I;
                    break;
                }
            }
        } else if (Ch == u'y' || Ch == u'M' || Ch == u'd') {
            qsizetype Run = 1;
            while (I + Run < N && Pattern[I + Run] == Ch)
                ++Run;
            I += Run;
            PartKind Kind;
            if (Ch == u'y')
                Kind = PartKind::Year;
            else if (Ch == u'M')
                Kind = Run == 1   ? PartKind::Month
                       : Run == 2 ? PartKind::Month2
                                  : PartKind::MonthName;
            else
                Kind = Run == 1 ? PartKind::Day : PartKind::Day2;
            Parts.append({Kind, {}});
        } else {
            AddLiteral(Pattern.sliced(I, 1));
            ++I;
        }
    }
    return Parts;
}

bool IsDayPart(const PatternPart& P) {
    return P.Kind == PartKind::Day || P.Kind == PartKind::Day2;
}

// Parts without the day and the literal that goes with it; see WriteWikiDate.
PatternParts WithoutDay(PatternParts Parts) {
    qsizetype Day = -1;
    for (qsizetype I = 0; I < Parts.size() && Day < 0; ++I)
        if (IsDayPart(Parts[I]))
            Day = I;
    if (Day < 0)
        return Parts;
    const bool Last = std::none_of(Parts.cbegin() + Day + 1, Parts.cend(),
                                   [](const auto& P) { return P.Kind != PartKind::Literal; });
    const bool LiteralAfter = Day + 1 < Parts.size() && Parts[Day + 1].Kind == PartKind::Literal;
    if (!Last || LiteralAfter) {
        Parts.remove(Day, LiteralAfter ? 2 : 1);
        if (Last && !Parts.isEmpty() && Parts.constLast().Kind == PartKind::Literal) {
            // The literal before the day now ends the pattern: no blanks there.
            QString& Tail = Parts.last().Text;
            while (!Tail.isEmpty() && Tail.back().isSpace())
                Tail.chop(1);
            if (Tail.isEmpty())
                Parts.removeLast();
        }
    } else if (Day > 0 && Parts[Day - 1].Kind == PartKind::Literal) {
        Parts.remove(Day - 1, 2);
    } else {
        Parts.remove(Day);
    }
    return Parts;
}

// Value (not negative) in decimal, with leading zeros up to Width digits.
void AppendNumber(QString& Out, int Value, int Width) {
    char16_t Digits[12];
    int N = 0;
    auto V = unsigned(Value);
    do {
        Digits[N++] = char16_t(u'0' + V % 10);
        V /= 10;
    } while (V != 0);
    for (int I = N; I < Width; ++I)
        Out += u'0';
    while (N > 0)
        Out += QChar(Digits[--N]);
}

// Matches Text from Pos against Parts from Index, filling D; tries every way a
// number or a month name can be split off.
bool MatchParts(QStringView Text, qsizetype Pos, const PatternParts& Parts, qsizetype Index,
                const QStringList& Months, WikiDate& D) {
    if (Index == Parts.size())
        return Pos == Text.size() && IsValidDate(D);
    const PatternPart& P = Parts[Index];
    const QStringView Rest = Text.sliced(Pos);
    auto Digit = [&](qsizetype At) { return At < Rest.size() && IsAsciiDigit(Rest[At]); };
    auto Number = [&](qsizetype Len) {
        int V = 0;
        for (qsizetype I = 0; I < Len; ++I)
            V = V * 10 + (Rest[I].unicode() - u'0');
        return V;
    };
    // Tries a number of Len digits for Field, then the parts after it.
    auto TryNumber = [&](qsizetype Len, int WikiDate::*Field) {
        const int Saved = D.*Field;
        D.*Field = Number(Len);
        if (MatchParts(Text, Pos + Len, Parts, Index + 1, Months, D))
            return true;
        D.*Field = Saved;
        return false;
    };
    switch (P.Kind) {
    case PartKind::Literal:
        return Rest.startsWith(P.Text) &&
               MatchParts(Text, Pos + P.Text.size(), Parts, Index + 1, Months, D);
    case PartKind::Year:
        return Digit(0) && Digit(1) && Digit(2) && Digit(3) && TryNumber(4, &WikiDate::Year);
    case PartKind::Month2:
    case PartKind::Day2: {
        const auto Field = P.Kind == PartKind::Month2 ? &WikiDate::Month : &WikiDate::Day;
        return Digit(0) && Digit(1) && TryNumber(2, Field);
    }
    case PartKind::Month:
    case PartKind::Day: {
        // As written: one digit, or two without a leading zero.
        const auto Field = P.Kind == PartKind::Month ? &WikiDate::Month : &WikiDate::Day;
        if (!Digit(0) || Rest[0] == u'0')
            return false;
        return TryNumber(1, Field) || (Digit(1) && TryNumber(2, Field));
    }
    case PartKind::MonthName:
        if (Months.size() != 12)
            return false;
        for (int M = 0; M < 12; ++M) {
            const QString& Name = Months[M];
            if (Name.isEmpty() || !Rest.startsWith(Name))
                continue;
            const int Saved = D.Month;
            D.Month = M + 1;
            if (MatchParts(Text, Pos + Name.size(), Parts, Index + 1, Months, D))
                return true;
            D.Month = Saved;
        }
        return false;
    }
    return false;
}

} // namespace

DateReader::DateReader(const QList<QStringList>& MonthLists) {
    for (const QStringList& Names : MonthLists)
        for (qsizetype M = 0; M < Names.size() && M < 12; ++M)
            AddMonthName(FMonths, Names[M].trimmed().toLower(), int(M) + 1);
    for (const auto& [Name, Month] : EnglishAbbreviations) {
        const QString Abbreviation = QStringView(Name.data(), qsizetype(Name.size())).toString();
        AddMonthName(FMonths, Abbreviation, Month);
        AddMonthName(FMonths, Abbreviation + u'.', Month);
    }
}

std::optional<WikiDate> DateReader::ReadFields(QStringView Text, bool& HasDay) const {
    HasDay = false;
    std::array<DateToken, MaxTokens> Tokens;
    int Count = 0;
    if (!Tokenize(Text, FMonths, Tokens.data(), Count) || Count == 0)
        return std::nullopt;
    std::array<char16_t, MaxTokens> Shape;
    for (int I = 0; I < Count; ++I)
        Shape[I] = Tokens[I].Kind;
    const std::u16string_view ShapeView(Shape.data(), size_t(Count));
    for (const DateForm& Form : DateForms) {
        if (Form.Shape != ShapeView)
            continue;
        // Shapes are distinct: no other form can match.
        WikiDate D;
        if (!TakeFields(Tokens.data(), Count, Form.Fields, D))
            return std::nullopt;
        HasDay = Form.Fields.find_first_of("dDo") != std::string_view::npos;
        return D;
    }
    return std::nullopt;
}

std::optional<WikiDate> DateReader::Read(QStringView Text) const {
    bool HasDay = false;
    const std::optional<WikiDate> D = ReadFields(Text, HasDay);
    if (!D || !IsValidDate(*D))
        return std::nullopt;
    return D;
}

bool DateReader::IsImpossibleDate(QStringView Text) const {
    bool HasDay = false;
    const std::optional<WikiDate> D = ReadFields(Text, HasDay);
    // A day or a month written 0 reads as missing, which a full date cannot be.
    return D && HasDay && (D->Day == 0 || D->Month == 0 || !IsValidDate(*D));
}

QString WriteWikiDate(const WikiDate& D, QStringView Pattern, const QStringList& Months) {
    if (D.Year < 1)
        return {};
    QString Out;
    Out.reserve(32);
    if (D.Month == 0) {
        AppendNumber(Out, D.Year, 4);
        return Out;
    }
    // Conversion writes a date for every date it reads: the pattern's parts
    // come from the cache, without the day worked out once too.
    ParsedPattern& Cached = Parsed(Pattern);
    if (D.Day == 0 && !Cached.HasMonthYear) {
        Cached.MonthYear = WithoutDay(Cached.Full);
        Cached.HasMonthYear = true;
    }
    const PatternParts& Parts = D.Day == 0 ? Cached.MonthYear : Cached.Full;
    for (const PatternPart& P : Parts) {
        switch (P.Kind) {
        case PartKind::Literal:
            Out += P.Text;
            break;
        case PartKind::Year:
            AppendNumber(Out, D.Year, 4);
            break;
        case PartKind::Month:
            AppendNumber(Out, D.Month, 1);
            break;
        case PartKind::Month2:
            AppendNumber(Out, D.Month, 2);
            break;
        case PartKind::MonthName:
            if (Months.size() != 12 || D.Month < 1 || D.Month > 12 || Months[D.Month - 1].isEmpty())
                return {};
            Out += Months[D.Month - 1];
            break;
        case PartKind::Day:
            AppendNumber(Out, D.Day, 1);
            break;
        case PartKind::Day2:
            AppendNumber(Out, D.Day, 2);
            break;
        }
    }
    return Out;
}

bool FitsDatePattern(QStringView Text, QStringView Pattern, const QStringList& Months) {
    ParsedPattern& P = Parsed(Pattern);
    if (!P.HasMonthYear) {
        P.MonthYear = WithoutDay(P.Full);
        P.HasMonthYear = true;
    }
    const PatternParts& Full = P.Full;
    const PatternParts& MonthYear = P.MonthYear;
    static const PatternParts YearOnly{{PartKind::Year, {}}};
    for (const PatternParts* Parts : {&Full, &MonthYear, &YearOnly}) {
        // A part of the date may be missing from a match ("yyyy 'x'" matches
        // "2020 x" without a month): only a date written back as Text counts.
        WikiDate D;
        if (MatchParts(Text, 0, *Parts, 0, Months, D) && WriteWikiDate(D, Pattern, Months) == Text)
            return true;
    }
    return false;
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <iterator>

#include "text/UnicodeTables.h"

namespace {
// The generated tables, read again here so that the searches of UnicodeTables.cpp can be
// compared with plain linear scans of the same tables.
struct UnicodeRange {
    // Both ends belong to the range. The tables included below are arrays of this type, so it has
    // to be declared before them.
    char16_t First;
    char16_t Last;
};
// One step of a decomposition: Character is Base followed by Mark. Base may itself be
// decomposable, and its own entry then holds the next step.
struct UnicodeDecomposition {
    char16_t Character;
    char16_t Base;
    char16_t Mark;
};
#include "text/UnicodeTables.inc"

// Taking the arrays by reference lets the compiler deduce their sizes, so the scan covers the
// whole table however long it becomes.
template <std::size_t NRanges, std::size_t NSingles>
bool LinearIn(char16_t C, const UnicodeRange (&Ranges)[NRanges],
              const char16_t (&Singles)[NSingles]) {
    for (const UnicodeRange& R : Ranges)
        if (C >= R.First && C <= R.Last)
            return true;
    for (char16_t S : Singles)
        if (C == S)
            return true;
    return false;
}

// The early break relies on the entries ascending by Character: one placed after a larger one
// would be missed.
char16_t LinearBase(char16_t C) {
    for (const UnicodeDecomposition& D : Decompositions) {
        if (D.Character > C)
            break;
        if (D.Character == C)
            return D.Base;
    }
    // A character without an entry is its own base.
    return C;
}
} // namespace

// The slots check different links of a chain. The rows pin down single characters by hand,
// matchesLinearTables() checks the searches against the tables for each code unit, and
// decompositionEntries() checks the decomposition table against Qt. A wrong table would pass the
// second step, since both sides read the same data.
class TestUnicodetables : public QObject {
    Q_OBJECT

private slots:
    void letters_data();
    void letters();
    void baseLetter_data();
    void baseLetter();
    void matchesLinearTables();
    void decompositionEntries();
};

// The columns are of type uint, so each code needs its u suffix to match.
void TestUnicodetables::letters_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("lower");

    QTest::newRow("A") << 0x0041u << true << false;
    QTest::newRow("a") << 0x0061u << false << true;
    QTest::newRow("E acute") << 0x00C9u << true << false;
    QTest::newRow("e acute") << 0x00E9u << false << true;
    QTest::newRow("sharp s") << 0x00DFu << false << true;
    QTest::newRow("U+023B C with stroke, 4.1") << 0x023Bu << true << false;
    QTest::newRow("U+023C c with stroke, 4.1") << 0x023Cu << false << true;
    // The character is an upper-case letter in Unicode from 5.0 on, so replacing the table search
    // by QChar::isUpper() would break this row.
    QTest::newRow("U+0243 B with stroke, 5.0") << 0x0243u << false << false;
    QTest::newRow("U+0242 glottal stop, 5.0") << 0x0242u << false << false;
    // Titlecase is a category of its own and counts as neither upper nor lower.
    QTest::newRow("U+01C5 titlecase Dz") << 0x01C5u << false << false;
    QTest::newRow("digit 5") << 0x0035u << false << false;
    QTest::newRow("space") << 0x0020u << false << false;
    // Categories that changed after 4.1: the 4.1 one counts.
    QTest::newRow("U+00AA ordinal, Ll in 4.1") << 0x00AAu << false << true;
    QTest::newRow("U+2071 superscript i, Ll in 4.1") << 0x2071u << false << true;
    QTest::newRow("U+10D0 Georgian an, Lo in 4.1") << 0x10D0u << false << false;
    QTest::newRow("U+13A0 Cherokee a, Lo in 4.1") << 0x13A0u << false << false;
    QTest::newRow("U+2132 turned F, So in 4.1") << 0x2132u << false << false;
    // Blocks late in the plane.
    QTest::newRow("U+2C00 Glagolitic Azu, 4.1") << 0x2C00u << true << false;
    QTest::newRow("U+2C30 Glagolitic azu, 4.1") << 0x2C30u << false << true;
    QTest::newRow("U+FB00 ff ligature") << 0xFB00u << false << true;
    QTest::newRow("U+FF21 fullwidth A") << 0xFF21u << true << false;
    QTest::newRow("U+FF5A fullwidth z") << 0xFF5Au << false << true;
    QTest::newRow("U+FFFF") << 0xFFFFu << false << false;
    // Surrogate code units never match, whatever pair they belong to.
    QTest::newRow("high surrogate of U+1D400") << 0xD835u << false << false;
    QTest::newRow("low surrogate of U+1D400") << 0xDC00u << false << false;
}

void TestUnicodetables::letters() {
    QFETCH(uint, code);
    QFETCH(bool, upper);
    QFETCH(bool, lower);
    // QChar holds one UTF-16 unit, so the rows can only use codes up to 0xFFFF.
    const QChar Ch{char16_t(code)};
    QCOMPARE(IsUpperLetter(Ch), upper);
    QCOMPARE(IsLowerLetter(Ch), lower);
}

void TestUnicodetables::baseLetter_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("base");

    QTest::newRow("e acute") << 0x00E9u << 0x0065u;
    // U+01FB is U+00E5 with an acute, and U+00E5 is "a" with a ring. Only the acute is taken off;
    // a caller that wants the plain "a" has to call again.
    QTest::newRow("U+01FB one level only") << 0x01FBu << 0x00E5u;
    QTest::newRow("U+1E08 one level only") << 0x1E08u << 0x00C7u;
    QTest::newRow("a") << 0x0061u << 0x0061u;
    // This row and the next sit at the two ends of the table, where a binary search most easily
    // goes wrong.
    QTest::newRow("first entry U+00C0") << 0x00C0u << 0x0041u;
    QTest::newRow("last entry U+FB4E") << 0xFB4Eu << 0x05E4u;
    QTest::newRow("U+2ADC forking, not a letter") << 0x2ADCu << 0x2ADDu;
    QTest::newRow("ae, no decomposition") << 0x00C6u << 0x00C6u;
    QTest::newRow("U+0149, compatibility only") << 0x0149u << 0x0149u;
    // The ohm sign decomposes to the Greek capital omega alone, without a mark, so it stays as it
    // is.
    QTest::newRow("U+2126 ohm, one code point") << 0x2126u << 0x2126u;
    QTest::newRow("U+1B06 Balinese, 5.0") << 0x1B06u << 0x1B06u;
    QTest::newRow("U+AC00 Hangul, algorithmic") << 0xAC00u << 0xAC00u;
    QTest::newRow("high surrogate") << 0xD800u << 0xD800u;
    QTest::newRow("U+FFFF") << 0xFFFFu << 0xFFFFu;
}

void TestUnicodetables::baseLetter() {
    QFETCH(uint, code);
    QFETCH(uint, base);
    QCOMPARE(BaseLetter(QChar(char16_t(code))).unicode(), char16_t(base));
}

void TestUnicodetables::matchesLinearTables() {
    // The counter is a uint because a char16_t would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (uint Code = 0; Code <= 0xFFFF; ++Code) {
        const char16_t C = char16_t(Code);
        const QChar Ch(C);
        if (IsUpperLetter(Ch) != LinearIn(C, UpperRanges, UpperSingles) ||
            IsLowerLetter(Ch) != LinearIn(C, LowerRanges, LowerSingles) ||
            BaseLetter(Ch).unicode() != LinearBase(C))
            QFAIL(
                qPrintable(QStringLiteral("mismatch at U+%1").arg(Code, 4, 16, QLatin1Char('0'))));
    }
}

void TestUnicodetables::decompositionEntries() {
    // The count is fixed so that entries lost or added when the tables are generated again get
    // noticed; it has to be adjusted along with an intended change.
    QCOMPARE(std::size(Decompositions), std::size_t(989));
    for (const UnicodeDecomposition& D : Decompositions) {
        // Padded to four hexadecimal digits, so that a failure names the entry, for example
        // U+00e9.
        const QString Where =
            QStringLiteral("U+%1").arg(uint(D.Character), 4, 16, QLatin1Char('0'));
        QVERIFY2(QChar(D.Mark).isMark(), qPrintable(Where));
        // An entry that maps to itself would keep a caller that strips marks until nothing changes
        // from seeing that there was an entry.
        QVERIFY2(D.Base != D.Character, qPrintable(Where));
        QVERIFY2(!QChar::isSurrogate(D.Base) && !QChar::isSurrogate(D.Mark), qPrintable(Where));
        // The entry agrees with the platform's canonical decomposition.
        const QString Pair = QString(QChar(D.Base)) + QChar(D.Mark);
        // Both sides are decomposed fully because an entry holds one step only. For U+01FB the
        // pair is U+00E5 and the acute, while the platform gives "a", ring and acute; after
        // normalising, both have these three.
        QCOMPARE(QString(QChar(D.Character)).normalized(QString::NormalizationForm_D),
                 Pair.normalized(QString::NormalizationForm_D));
    }
}

QTEST_GUILESS_MAIN(TestUnicodetables)
#include "tst_unicodetables.moc"

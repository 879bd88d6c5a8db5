// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "citation/CitationRecord.h"

class TypedIniFile;

// How one edition writes values: its date forms and its language values.
struct EditionStyle {
    // Date patterns: the first is written, all are accepted as they stand.
    QStringList DatePatterns;
    // True when language values are names in the edition's language, false
    // for ISO codes.
    bool LanguageNames = false;
    // The twelve month names, as [Months] gives them.
    QStringList Months;
    // The displayauthors value that ends the author list with "et al."; empty
    // when the edition has none.
    QString EtAl;
};

// Language records of one kind, by language index; the list owns them.
using RecordList = std::vector<std::unique_ptr<CitationRecord>>;

// The whole vocabulary of one template file: one language record per language and
// kind, the language names and codes and the month lists, all at the same index.
class TemplateSet {
public:
    // Reads every language and kind from MIF and marks template names that several
    // languages share. Replaces what was loaded before.
    void Load(const TypedIniFile& MIF);

    // Largest number of languages loaded: far more than there are Wikipedia
    // editions. Each language costs a record of every kind, so a count beyond it
    // (a short, broken file) would only fill memory and take seconds to load.
    static constexpr int MaxLangs = 1000;

    int LangCount() const { return int(FLangNames.size()); }
    // Display names, in file order.
    const QStringList& LangNames() const { return FLangNames; }
    // Language codes, parallel to LangNames.
    const QStringList& LangCodes() const { return FLangCodes; }
    // Raw month-name values per language.
    const QStringList& MonthLists() const { return FMonthLists; }
    // Language records of a kind: 0 web, 1 journal, 2 book, 3 news.
    const RecordList& Records(CiteKind Kind) const { return FRecords[Kind]; }
    // The record of a kind for language Lang; throws IndexError outside the list.
    const CitationRecord& Rec(CiteKind Kind, int Lang) const;
    // Index of the language with this code (exact), or -1.
    int IndexOfCode(const QString& Code) const;
    // How language Lang writes dates and language values; throws IndexError
    // outside the list.
    const EditionStyle& Style(int Lang) const;
    // The built-in file version the file came from ([Citomat] Version); 1 for a
    // file without one.
    int FileVersion() const { return FVersion; }
    // The local names of the template namespace, from the "prefixes" key of
    // every edition section, as TemplateNameKey keys: what a template name may be
    // prefixed with besides "Template:".
    const QStringList& NamespacePrefixes() const { return FPrefixes; }

    // The message used wherever a language is needed but none can be selected.
    static QString NoLanguageMessage();

private:
    void MarkSharedNames();

    QStringList FLangNames;
    QStringList FLangCodes;
    QStringList FMonthLists;
    std::vector<EditionStyle> FStyles;
    int FVersion = 1;
    QStringList FPrefixes;
    RecordList FRecords[CiteKindCount];
};

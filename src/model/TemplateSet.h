// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "model/RecCite.h"

class TNewIniFile0;

// Language records of one kind, by language index; the list owns them.
using TRecCiteList = std::vector<std::unique_ptr<TRecCite0>>;

// The whole vocabulary of one template file: one language record per language and
// kind, the language names and codes and the month lists, all at the same index.
class TTemplateSet {
public:
    // Reads every language and kind from MIF and marks template names that several
    // languages share. Replaces what was loaded before.
    void Load(const TNewIniFile0& MIF);

    // Largest number of languages loaded: far more than there are Wikipedia
    // editions. Each language costs a record of every kind, so a count beyond it
    // (a short, broken file) would only fill memory and take seconds to load.
    static constexpr int MaxLangs = 1000;

    int LangCount() const { return int(FSL_Langs.size()); }
    // Display names, in file order.
    const QStringList& SL_Langs() const { return FSL_Langs; }
    // Language codes, parallel to SL_Langs.
    const QStringList& LangCodes() const { return FLangCodes; }
    // Raw month-name values per language.
    const QStringList& SL_Months() const { return FSL_Months; }
    // Language records of a kind: 0 web, 1 journal, 2 book, 3 news.
    const TRecCiteList& SL_Cites(TCiteKind Kind) const { return FSL_Cites[Kind]; }
    // The record of a kind for language Lang; throws EIndexError outside the list.
    TRecCite0& Rec(TCiteKind Kind, int Lang) const;
    // Index of the language with this code (exact), or -1.
    int IndexOfCode(const QString& Code) const;

    // The message used wherever a language is needed but none can be selected.
    static QString NoLanguageMessage();

private:
    void MarkSharedNames();

    QStringList FSL_Langs;
    QStringList FLangCodes;
    QStringList FSL_Months;
    TRecCiteList FSL_Cites[CiteKindCount];
};

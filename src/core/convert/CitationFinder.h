// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class TemplateSet;

// One citation template call in a text, by code-unit positions.
struct CitationCall {
    qsizetype Start = 0;     // the first "{" of the call's own two opening braces
    qsizetype End = 0;       // just after its two closing braces
    qsizetype NameStart = 0; // the template name as written, trimmed (comments included)
    qsizetype NameLength = 0;
    int Parent = -1; // index of the nearest citation call around this one, or -1
};

// Told how far a long walk has come (Done of Total code units); returning false
// stops the walk.
using ProgressFn = std::function<bool(qsizetype Done, qsizetype Total)>;

// Finds the calls of the citation templates that a template file knows, in
// wikitext, the way the wiki itself pairs braces: "{{ }}" nest, "{{{ }}}"
// parameters and "[[ ]]" links pair on their own, a reference's content pairs
// apart from the text around it, and comments and the verbatim tags hide what
// they hold. Braces left unpaired stay text, so one broken call never takes the
// rest of the article with it. A call's name runs to its first "|" outside
// comments and is read as the wiki reads it (see TemplateNameKey), namespace
// prefix included.
class CitationFinder {
public:
    explicit CitationFinder(const TemplateSet& Set);

    // True when Name, as written in a call, is a template name of some kind and
    // language: the same TemplateNameKey, with the set's namespace prefixes.
    bool IsCiteName(QStringView Name) const;
    // The same for a name that is its own key but for letter case: no comment,
    // prefix, "_", tab or doubled space in it.
    bool IsPlainCiteName(QStringView Name) const;

    // Every citation call of Text, ordered by start, so that a call nested in
    // another comes after it. Returns false when Progress asked to stop. Reads,
    // when given, receives how many code units the walk read besides its one
    // pass over the text, counting a unit each time it is read: a measure of
    // its cost that does not depend on the machine, and stays in proportion to
    // the text's length whatever the text holds.
    bool Find(QStringView Text, QList<CitationCall>& Calls, const ProgressFn& Progress = {},
              qsizetype* Reads = nullptr) const;
    // The same on UTF-8 bytes, which write every character that shapes wikitext as
    // one ASCII byte; positions are byte offsets.
    bool Find(QByteArrayView Utf8, QList<CitationCall>& Calls, const ProgressFn& Progress = {},
              qsizetype* Reads = nullptr) const;

    // The same on the first part of a longer text, for a text read in pieces.
    // Returns how much of the part is settled: up to there, the calls found
    // (Calls holds only those) and the state of the walk (nothing open) are
    // those of the whole text, whatever follows. That is the whole part unless
    // something opened in it is still open at its end, or a look ahead for a
    // closing brace, tag or comment end met its end; the rest is to be found
    // again with more text after it.
    qsizetype FindPart(QByteArrayView Utf8, QList<CitationCall>& Calls) const;

    // Convenience forms without progress.
    QList<CitationCall> Find(QStringView Text) const;
    QList<CitationCall> Find(QByteArrayView Utf8) const;

    // Longest template name key, in UTF-16 code units.
    qsizetype MaxNameLength() const { return qMax<qsizetype>(0, qsizetype(FByLength.size()) - 1); }

private:
    // Above this many names of one length, a name is looked up by hash.
    static constexpr qsizetype ManyNames = 16;
    // Name keys grouped by length, so a candidate is compared with few of them.
    std::vector<QStringList> FByLength;
    // For the lengths with more than ManyNames names, their case-folded keys.
    std::vector<QSet<QString>> FFoldedByLength;
    QStringList FPrefixes;
};

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <climits>
#include <memory>
#include <vector>

#include "citation/AuthorPart.h"
#include "citation/CiteKind.h"

class AuthorTable;
class TypedIniFile;

// One citation template of one source kind: fixed, ordered labels with one text
// each. As a language record it holds one edition's parameter names and template
// vocabulary; as a value record, what the user entered for the kind.
class CitationRecord {
public:
    virtual ~CitationRecord();
    CitationRecord(const CitationRecord&) = delete;
    CitationRecord& operator=(const CitationRecord&) = delete;

    virtual CiteKind Kind() const = 0;

    // Fills a language record from section RefType + "-" + Lang of the template file.
    // Names that would break the markup around a call (see UsableName) are
    // left out; each is described in Problems when given.
    void Load(const TypedIniFile& MIF, const QString& RefType, const QString& Lang,
              QStringList* Problems = nullptr);

    // Text of label Lab (letter case ignored); empty for an unknown label.
    QString GetVal(const QString& Lab) const;
    // Sets the text of label Lab; an unknown label changes nothing.
    void SetVal(const QString& Lab, const QString& AVal);
    // Empties every text, numbered rows included; labels, staged authors and
    // template fields stay.
    void Clear();
    // Position of label Lab (letter case ignored), or -1.
    int LabelIndex(const QString& Lab) const;

    // True when Written names one of the templates as the wiki reads names (see
    // TemplateNameKey), with Prefixes as the local names of the template namespace.
    bool HasTemplateName(QStringView Written, const QStringList& Prefixes = {}) const;
    // True when Key, a TemplateNameKey, is the key of one of the template names.
    bool HasTemplateKey(QStringView Key) const;
    // True when Test is one of the alternatives of author part LA (trimmed, ASCII
    // letter case ignored).
    bool IsAuthorPartName(AuthorPart LA, const QString& Test) const;
    // Address of the help page: the wiki address pattern with the language code
    // and the help page name, inserted as they are.
    QString Help() const;

    // Renders value record Values as one template call in this language record's
    // vocabulary; throws IndexError when this record has no template name. Reads
    // both records only, so one language record can render on several threads.
    QString Render(const CitationRecord& Values) const;
    // The kind's labels in writing order, with "authors" where the author rows go.
    virtual const QStringList& WriteOrder() const = 0;
    // True when rendering ever writes label Lab (some labels are only held).
    bool Writes(const QString& Lab) const;
    // True when the template has one parameter for all authors and none for
    // first or last names: rendering writes every row there, comma-separated.
    bool JoinsAuthors() const;

    const QStringList& TemplateNames() const { return FTemplateNames; }
    // The TemplateNameKey of each template name, without the empty ones.
    const QStringList& TemplateKeys() const { return FTemplateKeys; }
    const QStringList& Labels() const { return FLabels; }
    const QStringList& Values() const { return FValues; }
    QStringList& Values() { return FValues; }
    AuthorTable* DataSet() const { return FDataSet; }
    void SetDataSet(AuthorTable* Table) { FDataSet = Table; }
    const QString& Lang() const { return FLang; }
    const QString& HelpPage() const { return FHelp; }

    // Empties the staged author rows, leaving the nine a record always has.
    void ClearPreGrid();
    // Staged author row Row (0-based), added when the record has fewer rows.
    AuthorRow& PreGridRow(int Row);

    // Rows 2 and up of a numbered field (editors, translators, ...): row 1 is
    // the label's own value.
    struct NumberedValue {
        int Label;
        int Row; // 1-based, from 2 on
        QString Value;
    };
    const QList<NumberedValue>& MoreRows() const { return FMoreRows; }
    // Sets row Row (1-based) of label Label; row 1 is the label's value.
    void SetRowValue(int Label, int Row, const QString& Value);

    // The wiki page address pattern: "%s" for the language code, then "%s" for the
    // page name.
    static QString WikiAddressPattern();
    static void SetWikiAddressPattern(const QString& Pattern);
    static QString DefaultWikiAddressPattern();

    // The highest author row that may hold a first or last name, and an
    // author; NoLimit where the edition has no cap.
    static constexpr int NoLimit = INT_MAX;
    AuthorRow AuthorNames;
    int last_num = 0;
    int author_num = 0;
    std::vector<AuthorRow> PreGrid = std::vector<AuthorRow>(PreGridRows);
    bool OtherRec = false;
    int month = -1;

protected:
    // A record with the labels of Kind, each with an empty text.
    explicit CitationRecord(CiteKind Kind);

private:
    // Appends " |name=value" for label Lab to Out when both are non-empty.
    void AddParam(QString& Out, const CitationRecord& Values, const QString& Lab) const;
    // Appends the author rows of Values' table to Out, numbered from row 2 on.
    void AddAuthors(QString& Out, const CitationRecord& Values) const;

    QString FHelp;
    QString FLang;
    QStringList FTemplateNames;
    QStringList FTemplateKeys;
    QSet<QString> FKeySet; // the same keys, for files that list many names
    QStringList FLabels;
    QStringList FValues;
    QList<NumberedValue> FMoreRows;
    AuthorTable* FDataSet = nullptr;
};

// Writing order Own of a kind's own labels, followed by the labels the kind
// gained since, in label order.
QStringList WithAddedLabels(CiteKind Kind, const QStringList& Own);

// An empty record of the kind.
std::unique_ptr<CitationRecord> NewRecord(CiteKind Kind);

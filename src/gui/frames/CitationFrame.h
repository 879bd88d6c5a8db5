// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

#include "citation/CitationRecord.h"

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class AuthorGrid;
class AuthorGridModel;
class AuthorTable;
class DateReader;
class RequiredLineEdit;
class FieldControls;

// Common base of the citation tab pages: a box with its caption for every field
// of the kind, the author grid with its tool column, and the tool bar of text
// actions. The kind's page names the fields it always shows, row by row; the
// kind's other fields wait in the "More fields" part, which opens with one
// click. Everything sits in layouts, so captions of any length fit and the page
// follows the window's size. Bound once to its kind's value record and control
// list, the page moves texts between them and its boxes, offers the fields the
// current edition writes, checks the author rows against its limits, marks
// values that look wrong and empties itself.
class CitationFrame : public QFrame {
    Q_OBJECT

public:
    explicit CitationFrame(CiteKind Kind, QWidget* Parent = nullptr);
    ~CitationFrame() override;

    CiteKind Kind() const { return FKind; }

    // The citation text of the entry in the current language, in S; false (S
    // unchanged) after a message when the entry is not complete: the author rows
    // are checked, then each box the kind requires (RequiredLabels) in order, then
    // the entry is rendered with the kind's record of the current language.
    // Errors of the template set are shown, not thrown.
    bool CreateRef(QString& S);
    // Binds the value record and the control list (both owned by the store) and
    // registers each box under its label. Called once, after construction and
    // before anything else.
    virtual void Setup(CitationRecord* ARC, FieldControls* ASCL);

    // Record values into the boxes and the staged author rows into the grid.
    void LoadFromRecord();
    // Empties the record, the boxes and the author grid (no rows at all).
    void Clear();
    // Marks Label's box as filled by autofill (its caption takes the link
    // colour, its tooltip says from where, Origin); the mark goes when the
    // user edits the box, clears the page or loads another entry. An empty box
    // or a label without a box is not marked.
    void MarkFilled(const QString& Label, const QString& Origin);
    // The labels whose boxes carry the mark.
    QStringList FilledLabels() const;
    // What CreateRef would give now, without its checks and messages; empty when
    // the current language cannot render the kind.
    QString PreviewText();

    // Shows the fields LangRec's edition writes: boxes of the always-shown rows
    // are disabled otherwise (the store's enabling pass), fields of the More part
    // are left out; the author grid offers the name parts the edition has and
    // the "et al." choice where it has one.
    void ApplyLanguage(const CitationRecord& LangRec);

    // Puts the keyboard on the page's first field that takes input.
    void FocusFirstField();

    bool MoreShown() const;
    void ShowMore(bool Show);

    // The box and caption of a label of the kind, or none.
    QLineEdit* FieldBox(const QString& Label) const;
    QLabel* FieldCaptionLabel(const QString& Label) const;
    // The labels of the More part, in its order.
    const QStringList& MoreLabels() const { return FMoreLabels; }

    CitationRecord* RC() const { return FRC; }
    FieldControls* SCL() const { return FSCL; }

    QLabel* L_url;
    RequiredLineEdit* E_url;
    QPushButton* B_Open;
    QLabel* L_title;
    RequiredLineEdit* E_title;
    AuthorGrid* AuthorGridView;
    AuthorGridModel* AuthorModel;
    QToolButton* SB_ToLink;
    QCheckBox* CB_EtAl;
    QToolBar* ToolBar1;
    QToolButton* TB_Paste;
    QToolButton* TB_LoCase;
    QToolButton* TB_ChangeCase;
    QToolButton* TB_ProperCase;
    QToolButton* TB_WriteDSquareBrackets;
    QLabel* L_coauthors;
    QLineEdit* E_coauthors;
    QLabel* L_date;
    QLineEdit* E_date;
    QLabel* L_page;
    QLineEdit* E_page;
    QLabel* L_pages;
    QLineEdit* E_pages;
    QLabel* L_doi;
    QLineEdit* E_doi;
    QToolButton* B_More;
    QScrollArea* SA_More;
    QWidget* P_More;
    // The author rows of the entry; the value record reads them when rendering.
    AuthorTable* Authors;
    // Where the kind has editor name parts, a grid of editors like the author
    // grid, at the top of the More part: first name, last name and link of
    // editor 1, 2, ...; none otherwise.
    QLabel* L_Editors = nullptr;
    AuthorGrid* EditorGridView = nullptr;
    AuthorTable* Editors = nullptr;

signals:
    // A value of the entry changed: a box, an author cell or a row.
    void Edited();
    void MoreToggled(bool Shown);

public slots:
    // Open is offered exactly when the URL box passes its silent check.
    void updateOpenButton();
    // Opens the URL box's text in the browser (web addresses only).
    void openUrl();
    // Fills the current author row's link from its name parts.
    void fillAuthorLink();

protected:
    // Box texts into the value record, unchanged; the author rows stay in the grid.
    void StoreToRecord();
    // True when the author rows fit LangRec's limits; otherwise shows why and
    // leaves the failing row current in the grid.
    bool AuthorsValid(const CitationRecord& LangRec);
    // A box for Label with its caption, named "E_" and "L_" + label. A box that
    // CanBeRequired shows the required-entry colours, and is required when the
    // kind requires Label.
    QLineEdit* AddField(const QString& Label, bool CanBeRequired = false);
    // A button after Label's box, in its row.
    void AddButtonAfter(const QString& Label, QWidget* Button);
    // A button that writes today's date, in the current edition's form, into Box.
    QPushButton* NewDateButton(const char* Name, QLineEdit* Box);

    // Lays the page out: each row of Rows is a line of fields, its first
    // caption in the caption column; a row {"authors"} is the author grid. The
    // kind's other fields go to the More part. Tab then walks the page as it is
    // read: row by row, left to right.
    void BuildLayout(const QList<QStringList>& Rows);
    bool event(QEvent* Event) override;

    CitationRecord* FRC = nullptr;

private:
    struct Field {
        QLabel* Caption = nullptr;
        QLineEdit* Box = nullptr;
        QWidget* Extra = nullptr;
        QAction* Mark = nullptr; // the warning sign of a value that looks wrong
        bool Filled = false;     // autofill put the value there (the caption shows it)
        QString CaptionTip;      // the caption's own tooltip, without the mark's
        QString Tip;             // the box's own tooltip, without the warning
    };
    QLayout* NewFieldLine(const QStringList& Labels, bool FirstInColumn, QGridLayout* Grid,
                          int Row);
    QLayout* AuthorRowLayout();
    // Places the More part's offered fields, two to a line, and chains Tab.
    void PlaceMoreFields();
    void ApplyTabOrder();
    void WatchBox(const QString& Label, QLineEdit* Box);
    void NoteEdit();
    // Marks Label's box when its value looks wrong; the tooltip says why.
    void CheckValue(const QString& Label);
    // A DOI pasted or left as a doi.org address becomes the DOI alone.
    void TidyDoi(QLineEdit* Box);
    void ReadMonthNames();
    void UnmarkFilled(Field& F);
    void SetEtAl(bool On);
    void AddEditorGrid();
    // The editor rows into the record's editor fields, numbered from row 2 on,
    // and back.
    void EditorsToRecord();
    void EditorsFromRecord();
    void EtAlFromValue();

    CiteKind FKind;
    QHash<QString, Field> FFields;
    QStringList FMainLabels;
    QStringList FMoreLabels;
    QStringList FOffered; // the More part's labels the current edition writes
    QList<QWidget*> FMainOrder;
    QGridLayout* FMoreGrid = nullptr;
    QString FEtAlValue;
    bool FEditorsOffered = false;
    int FEditorRows = 0; // rows the record was last given
    FieldControls* FSCL = nullptr;
    std::unique_ptr<DateReader> FDates;
    bool FLoading = false;
};

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QList>
#include <QSize>

#include "citation/CitationRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class AuthorGrid;
class AuthorGridModel;
class AuthorTable;
class RequiredLineEdit;
class FieldControls;

// Common base of the citation tab pages: URL with its Open button, Title, the
// author grid with the link-copy button, Coauthors, Date, Page, Pages, DOI and
// the tool bar of text actions. Bound once to its kind's value record and
// control list, it moves texts between them and its boxes, checks the author
// rows against a language's limits and empties itself. Controls are placed
// absolutely at their design positions; Setup then moves left edges to
// fit the captions of the running font and language.
class CitationFrame : public QFrame {
    Q_OBJECT

public:
    explicit CitationFrame(QWidget* Parent = nullptr);
    ~CitationFrame() override;

    // The citation text of the entry in the current language, in S; false (S
    // unchanged) after a message when the entry is not complete.
    virtual bool CreateRef(QString& S) = 0;
    // Binds the value record and the control list (both owned by the store),
    // registers each box under its label and lays the frame out. Called once,
    // after construction and before anything else.
    virtual void Setup(CitationRecord* ARC, FieldControls* ASCL);

    // Record values into the boxes and the staged author rows into the grid.
    void LoadFromRecord();
    // Empties the record, the boxes and the author grid (no rows at all).
    void Clear();

    CitationRecord* RC() const { return FRC; }
    FieldControls* SCL() const { return FSCL; }

    // At least the design size, and always room for every control.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    QLabel* L_url;
    RequiredLineEdit* E_url;
    QPushButton* B_Open;
    QLabel* L_title;
    RequiredLineEdit* E_title;
    AuthorGrid* AuthorGridView;
    AuthorGridModel* AuthorModel;
    QToolButton* SB_ToLink;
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
    // The author rows of the entry; the value record reads them when rendering.
    AuthorTable* Authors;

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
    // E1 one gap after L1, L2 two gaps after E1, E2 one gap after L2.
    void PlaceLabelPairs(QWidget* L1, QWidget* E1, QWidget* L2, QWidget* E2);
    // The shared part of every CreateRef: the author rows, then each box of
    // Required in order, then the rendering with Kind's record of the current
    // language. Errors of the template set are shown, not thrown.
    bool CreateRefChecked(QString& S, CiteKind Kind, const QList<RequiredLineEdit*>& Required);

    // Construction helpers. A field box is named "E_" + its label: Setup
    // registers it by that name.
    QLineEdit* NewEdit(const char* Name);
    RequiredLineEdit* NewEditR(const char* Name);
    QLabel* NewCaption(const char* Name, const QString& Text, QWidget* Buddy,
                       bool RightJustified = false);
    QPushButton* NewDateButton(const char* Name);
    // Design geometry of a box (21 high unless given) or a button.
    static void SetBox(QWidget* W, int X, int Y, int Width, int Height = BoxHeight);
    // A caption beside its box, ending one gap before it, as high as the box.
    static void CaptionBefore(QWidget* L, const QWidget* Box);
    // A caption at design left X, as high as its box.
    static void CaptionAt(QWidget* L, int X, const QWidget* Box);
    // A button ButtonHeight high, centred on the row of Box, starting at X.
    static void ButtonBeside(QWidget* B, int X, int Width, const QWidget* Box);
    void SetDesignSize(int Width, int Height) { FDesignSize = QSize(Width, Height); }
    // Tab moves through Controls in this order (kept and set again whenever the
    // frame is put into another parent, see event()).
    void ChainTabOrder(const QList<QWidget*>& Controls);
    // A tab order set while the frame is a window of its own does not survive
    // its embedding, so it is set again once the frame has its parent.
    bool event(QEvent* Event) override;

    // Wider captions than the design font had (a bigger font, a translation)
    // must not push a caption off the frame or into its neighbour.
    // MakeRoom: the boxes get one left edge, at least their design one, far
    // enough right that every caption ends one gap before it and starts at
    // MinLabelLeft or later; the captions are right-aligned to it. Returns how
    // far the boxes moved.
    static int MakeRoom(const QList<QWidget*>& Labels, const QList<QWidget*>& Boxes,
                        int MinLabelLeft);
    // Moves Chain right, as one, when its first control starts less than Gap
    // after Prev's right edge.
    static void KeepClear(const QWidget* Prev, const QList<QWidget*>& Chain, int Gap);
    static void ShiftRight(const QList<QWidget*>& Controls, int Dx);
    // Widens E, when needed, so that Sample shows whole in it: values of a fixed
    // form (a date, an ISBN) should be readable without scrolling.
    static void FitSample(QLineEdit* E, const QString& Sample);

    static constexpr int BoxHeight = 21;
    static constexpr int ButtonHeight = 25;

    CitationRecord* FRC = nullptr;

private:
    void ApplyTabOrder();

    QList<QWidget*> FTabOrder;
    FieldControls* FSCL = nullptr;
    QSize FDesignSize{726, 388};
};

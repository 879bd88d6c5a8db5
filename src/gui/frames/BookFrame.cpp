// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/BookFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "base/Translation.h"
#include "widgets/AuthorGrid.h"
#include "widgets/ControlLayout.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

// A hyphenated ISBN-13, the longest usual form.
const QString SampleIsbn = QStringLiteral("978-3-16-148410-0");

} // namespace

BookFrame::BookFrame(QWidget* Parent) : JournalBookFrame(Parent) {
    setObjectName(u"FrCiteBook"_s);
    E_chapter = NewEdit("E_chapter");
    L_chapter = NewCaption("L_chapter", tr_("Chapter"), E_chapter);
    E_edition = NewEdit("E_edition");
    L_edition = NewCaption("L_edition", tr_("Edition"), E_edition);
    E_isbn = NewEdit("E_isbn");
    L_isbn = NewCaption("L_isbn", tr_("ISBN"), E_isbn);

    SetDesignSize(644, 325);
    SetBox(E_title, 38, 3, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 4, 31, 509, 128);
    SetBox(SB_ToLink, RightEdge(AuthorGridView), 31, 27, 22);
    SetBox(E_edition, 559, 64, 33);
    CaptionBefore(L_edition, E_edition);
    SetBox(E_volume, 559, 92, 33);
    CaptionBefore(L_volume, E_volume);
    SetBox(E_page, 559, 119, 40);
    CaptionBefore(L_page, E_page);
    SetBox(E_pages, 559, 146, 69);
    CaptionBefore(L_pages, E_pages);
    SetBox(E_coauthors, 62, 165, 448);
    CaptionBefore(L_coauthors, E_coauthors);
    SetBox(ToolBar1, 512, 192, 116, 27);
    SetBox(E_chapter, 56, 209, 317);
    CaptionBefore(L_chapter, E_chapter);
    SetBox(E_publisher, 56, 236, 317);
    CaptionBefore(L_publisher, E_publisher);
    SetBox(E_location, 431, 236, 161);
    CaptionBefore(L_location, E_location);
    SetBox(E_date, 34, 263, 111);
    CaptionBefore(L_date, E_date);
    SetBox(E_month, 198, 263, 43);
    CaptionAt(L_month, 156, E_month);
    SetBox(E_year, 279, 263, 43);
    CaptionBefore(L_year, E_year);
    SetBox(E_isbn, 363, 263, 98);
    CaptionBefore(L_isbn, E_isbn);
    SetBox(E_doi, 495, 263, 147);
    CaptionBefore(L_doi, E_doi);
    SetBox(E_url, 39, 294, 539);
    CaptionBefore(L_url, E_url);
    ButtonBeside(B_Open, RightEdge(E_url), 49, E_url);

    ChainTabOrder({E_title, AuthorGridView, E_coauthors, E_chapter, E_publisher, E_location,
                   E_edition, E_volume, E_page, E_pages, E_date, E_month, E_year, E_isbn, E_doi,
                   E_url, B_Open, ToolBar1});
}

void BookFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    JournalBookFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);
    PlaceAfter(L_title, E_title);
    RightAlignLabels({L_edition, L_volume, L_page, L_pages}, E_volume->x() - GapUnit);

    MakeRoom({L_coauthors}, {E_coauthors}, GapUnit);
    MakeRoom({L_chapter, L_publisher}, {E_chapter, E_publisher}, GapUnit);
    const int Dx = MakeRoom({L_date}, {E_date}, GapUnit);
    ShiftRight({L_month, E_month, L_year, E_year}, Dx);
    MakeRoom({L_edition, L_volume, L_page, L_pages}, {E_edition, E_volume, E_page, E_pages},
             RightEdge(AuthorGridView) + GapUnit);
    // Pages shares its row with the end of Coauthors.
    KeepClear(E_coauthors,
              {L_pages, E_pages, L_page, E_page, L_volume, E_volume, L_edition, E_edition},
              GapUnit);
    MakeRoom({L_location}, {E_location}, RightEdge(E_publisher) + WideGap());
    MakeRoom({L_isbn}, {E_isbn}, RightEdge(E_year) + WideGap());
    FitSample(E_isbn, SampleIsbn);
    MakeRoom({L_doi}, {E_doi}, RightEdge(E_isbn) + WideGap());
    MakeRoom({L_url}, {E_url}, GapUnit);
    PlaceAdjacent(E_url, B_Open);
}

bool BookFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckBook, {E_title});
}

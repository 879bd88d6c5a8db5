// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/JournalFrame.h"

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

JournalFrame::JournalFrame(QWidget* Parent) : JournalBookFrame(Parent) {
    setObjectName(u"FrCiteJournal"_s);
    E_journal = NewEditR("E_journal");
    L_journal = NewCaption("L_journal", tr_("Journal"), E_journal);
    E_issue = NewEdit("E_issue");
    L_issue = NewCaption("L_issue", tr_("Issue"), E_issue);
    E_issn = NewEdit("E_issn");
    L_issn = NewCaption("L_issn", tr_("ISSN"), E_issn);

    SetDesignSize(665, 290);
    SetBox(E_title, 38, 3, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 4, 31, 509, 116);
    SetBox(SB_ToLink, RightEdge(AuthorGridView), 31, 27, 22);
    SetBox(ToolBar1, 546, 31, 115, 25);
    SetBox(E_volume, 561, 61, 33);
    CaptionBefore(L_volume, E_volume);
    SetBox(E_issue, 561, 88, 33);
    CaptionBefore(L_issue, E_issue);
    SetBox(E_page, 561, 115, 40);
    CaptionBefore(L_page, E_page);
    SetBox(E_pages, 561, 140, 69);
    CaptionBefore(L_pages, E_pages);
    SetBox(E_coauthors, 62, 152, 448);
    CaptionBefore(L_coauthors, E_coauthors);
    SetBox(E_journal, 62, 179, 317);
    CaptionBefore(L_journal, E_journal);
    SetBox(E_issn, 437, 179, 98);
    CaptionBefore(L_issn, E_issn);
    SetBox(E_publisher, 62, 206, 317);
    CaptionBefore(L_publisher, E_publisher);
    SetBox(E_doi, 437, 206, 147);
    CaptionBefore(L_doi, E_doi);
    SetBox(E_date, 62, 233, 111);
    CaptionBefore(L_date, E_date);
    SetBox(E_month, 221, 233, 43);
    CaptionAt(L_month, 179, E_month);
    SetBox(E_year, 302, 233, 43);
    CaptionBefore(L_year, E_year);
    SetBox(E_location, 437, 233, 161);
    CaptionBefore(L_location, E_location);
    SetBox(E_url, 42, 261, 539);
    CaptionBefore(L_url, E_url);
    ButtonBeside(B_Open, 581, 49, E_url);

    ChainTabOrder({E_title, AuthorGridView, E_coauthors, E_journal, E_volume, E_publisher,
                   E_location, E_date, E_month, E_year, E_issue, E_page, E_pages, E_issn, E_doi,
                   E_url, B_Open, ToolBar1});
}

void JournalFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    JournalBookFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);
    E_journal->SetRequired(true);
    PlaceAfter(L_title, E_title);
    RightAlignLabels({L_volume, L_page, L_pages, L_issue}, E_volume->x() - GapUnit);

    const int Dx = MakeRoom({L_coauthors, L_journal, L_publisher, L_date},
                            {E_coauthors, E_journal, E_publisher, E_date}, GapUnit);
    ShiftRight({L_month, E_month, L_year, E_year}, Dx);
    MakeRoom({L_volume, L_issue, L_page, L_pages}, {E_volume, E_issue, E_page, E_pages},
             RightEdge(AuthorGridView) + GapUnit);
    // Pages shares its row with the end of Coauthors.
    KeepClear(E_coauthors, {L_pages, E_pages, L_page, E_page, L_issue, E_issue, L_volume, E_volume},
              GapUnit);
    MakeRoom({L_issn, L_doi, L_location}, {E_issn, E_doi, E_location},
             qMax(qMax(RightEdge(E_journal), RightEdge(E_publisher)), RightEdge(E_year)) +
                 WideGap());
    MakeRoom({L_url}, {E_url}, GapUnit);
    PlaceAdjacent(E_url, B_Open);
}

bool JournalFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckJournal, {E_title, E_journal});
}

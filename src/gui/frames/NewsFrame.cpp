// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/NewsFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "base/Translation.h"
#include "frames/ShortDates.h"
#include "widgets/AuthorGrid.h"
#include "widgets/ControlLayout.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

NewsFrame::NewsFrame(QWidget* Parent) : CitationFrame(Parent) {
    setObjectName(u"FrCiteNew"_s);
    E_agency = NewEdit("E_agency");
    L_agency = NewCaption("L_agency", tr_("Agency"), E_agency, true);
    E_publisher = NewEdit("E_publisher");
    L_publisher = NewCaption("L_publisher", tr_("Publisher"), E_publisher, true);
    E_accessdate = NewEdit("E_accessdate");
    L_accessdate = NewCaption("L_accessdate", tr_("Access Date"), E_accessdate);
    BB_AccessDate = NewDateButton("BB_AccessDate");
    connect(BB_AccessDate, &QPushButton::clicked, this, &NewsFrame::fillAccessDate);
    E_url->SetRequired(false);

    SetDesignSize(688, 275);
    SetBox(E_url, 32, 4, 582);
    CaptionBefore(L_url, E_url);
    ButtonBeside(B_Open, RightEdge(E_url), 49, E_url);
    SetBox(E_title, 32, 31, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 3, 58, 509, 101);
    SetBox(SB_ToLink, RightEdge(AuthorGridView), 58, 27, 22);
    SetBox(ToolBar1, 536, 96, 115, 29);
    SetBox(E_date, 552, 161, 111);
    CaptionBefore(L_date, E_date);
    SetBox(E_coauthors, 65, 165, 448);
    CaptionBefore(L_coauthors, E_coauthors);
    SetBox(E_accessdate, 552, 188, 75);
    CaptionBefore(L_accessdate, E_accessdate);
    ButtonBeside(BB_AccessDate, RightEdge(E_accessdate), 25, E_accessdate);
    SetBox(E_agency, 66, 215, 295);
    CaptionBefore(L_agency, E_agency);
    SetBox(E_page, 439, 215, 40);
    CaptionAt(L_page, 405, E_page);
    SetBox(E_pages, 527, 215, 69);
    CaptionBefore(L_pages, E_pages);
    SetBox(E_publisher, 66, 242, 299);
    CaptionBefore(L_publisher, E_publisher);
    SetBox(E_doi, 435, 242, 147);
    CaptionBefore(L_doi, E_doi);

    ChainTabOrder({E_url, B_Open, E_title, AuthorGridView, E_coauthors, E_agency, E_publisher,
                   E_date, E_accessdate, BB_AccessDate, E_page, E_pages, E_doi, ToolBar1});
}

void NewsFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    CitationFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);

    const int W1 = MaxLabelWidth({L_url, L_title});
    AlignLefts({E_url, E_title}, W1 + 2 * GapUnit);
    RightAlignLabels({L_url, L_title}, W1 + GapUnit);
    PlaceAdjacent(E_url, B_Open);

    PlaceLabelPairs(L_page, E_page, L_pages, E_pages);

    MakeRoom({L_coauthors, L_agency, L_publisher}, {E_coauthors, E_agency, E_publisher}, GapUnit);
    KeepClear(E_agency, {L_page, E_page, L_pages, E_pages}, WideGap());
    MakeRoom({L_doi}, {E_doi}, RightEdge(E_publisher) + WideGap());
    // Date shares its row with the end of Coauthors; Access Date stays under it.
    MakeRoom({L_date}, {E_date},
             qMax(RightEdge(E_coauthors), RightEdge(AuthorGridView)) + WideGap());
    AlignLefts({E_accessdate}, E_date->x());
    RightAlignLabels({L_accessdate}, E_accessdate->x() - GapUnit);
    FitSample(E_accessdate, WidestDate(E_accessdate->fontMetrics()));
    PlaceAdjacent(E_accessdate, BB_AccessDate);
}

bool NewsFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckNews, {E_title});
}

void NewsFrame::fillAccessDate() {
    E_accessdate->setText(TodayText());
}

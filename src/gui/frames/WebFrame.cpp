// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/WebFrame.h"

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

WebFrame::WebFrame(QWidget* Parent) : DatedFrame(Parent) {
    setObjectName(u"FrCiteWeb"_s);
    E_editor = NewEdit("E_editor");
    L_editor = NewCaption("L_editor", tr_("Editor"), E_editor, true);
    E_publisher = NewEdit("E_publisher");
    L_publisher = NewCaption("L_publisher", tr_("Publisher"), E_publisher, true);
    E_booktitle = NewEdit("E_booktitle");
    L_booktitle = NewCaption("L_booktitle", tr_("Book Title"), E_booktitle, true);
    E_accessdate = NewEdit("E_accessdate");
    L_accessdate = NewCaption("L_accessdate", tr_("Access Date"), E_accessdate);
    BB_accessdate = NewDateButton("BB_accessdate");
    E_quote = NewEdit("E_quote");
    L_quote = NewCaption("L_quote", tr_("Quote"), E_quote, true);
    connect(BB_accessdate, &QPushButton::clicked, this, &WebFrame::fillAccessDate);

    SetDesignSize(696, 296);
    SetBox(E_url, 32, 4, 582);
    CaptionBefore(L_url, E_url);
    ButtonBeside(B_Open, RightEdge(E_url), 49, E_url);
    SetBox(E_title, 32, 31, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 3, 58, 509, 96);
    SetBox(SB_ToLink, RightEdge(AuthorGridView), 58, 27, 22);
    SetBox(ToolBar1, 526, 105, 118, 29);
    SetBox(E_coauthors, 70, 160, 415);
    CaptionBefore(L_coauthors, E_coauthors);
    SetBox(E_doi, 526, 160, 147);
    CaptionBefore(L_doi, E_doi);
    SetBox(E_editor, 70, 187, 278);
    CaptionBefore(L_editor, E_editor);
    SetBox(E_booktitle, 422, 187, 265);
    CaptionBefore(L_booktitle, E_booktitle);
    SetBox(E_publisher, 70, 214, 278);
    CaptionBefore(L_publisher, E_publisher);
    SetBox(E_date, 422, 214, 111);
    CaptionBefore(L_date, E_date);
    SetBox(E_month, 579, 214, 43);
    CaptionBefore(L_month, E_month);
    SetBox(E_year, 653, 214, 43);
    CaptionBefore(L_year, E_year);
    SetBox(E_location, 70, 241, 161);
    CaptionBefore(L_location, E_location);
    SetBox(E_accessdate, 364, 241, 75);
    CaptionBefore(L_accessdate, E_accessdate);
    ButtonBeside(BB_accessdate, 440, 25, E_accessdate);
    SetBox(E_page, 522, 241, 40);
    CaptionAt(L_page, 488, E_page);
    SetBox(E_pages, 610, 241, 69);
    CaptionBefore(L_pages, E_pages);
    SetBox(E_quote, 70, 268, 350);
    CaptionBefore(L_quote, E_quote);

    ChainTabOrder({E_url, B_Open, E_title, AuthorGridView, E_coauthors, E_editor, E_publisher,
                   E_location, E_doi, E_booktitle, E_date, E_month, E_year, E_accessdate,
                   BB_accessdate, E_page, E_pages, E_quote, ToolBar1});
}

void WebFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    DatedFrame::Setup(ARC, ASCL);
    E_url->SetRequired(true);
    E_title->SetRequired(true);

    const int W1 = MaxLabelWidth({L_url, L_title});
    AlignLefts({E_url, E_title}, W1 + 2 * GapUnit);
    RightAlignLabels({L_url, L_title}, W1 + GapUnit);
    PlaceAdjacent(E_url, B_Open);

    // The Quote caption lines up with the column without widening it.
    const int W2 = MaxLabelWidth({L_editor, L_publisher, L_coauthors, L_location});
    AlignLefts({E_editor, E_publisher, E_coauthors, E_location, E_quote}, W2 + 2 * GapUnit);
    RightAlignLabels({L_editor, L_publisher, L_coauthors, L_location, L_quote}, W2 + GapUnit);

    const int W3 = MaxLabelWidth({L_booktitle, L_date});
    AlignLefts({E_booktitle, E_date}, RightEdge(E_editor) + ExtraWideGap() + W3 + 2 * GapUnit);
    RightAlignLabels({L_booktitle, L_date}, E_booktitle->x() - GapUnit);

    PlaceLabelPairs(L_page, E_page, L_pages, E_pages);

    PlaceAfterWide(E_date, L_month);
    PlaceLabelPairs(L_month, E_month, L_year, E_year);

    MakeRoom({L_doi}, {E_doi}, RightEdge(E_coauthors) + WideGap());
    MakeRoom({L_accessdate}, {E_accessdate}, RightEdge(E_location) + WideGap());
    FitSample(E_accessdate, WidestDate(E_accessdate->fontMetrics()));
    BB_accessdate->move(RightEdge(E_accessdate) + 1, BB_accessdate->y());
    KeepClear(BB_accessdate, {L_page, E_page, L_pages, E_pages}, WideGap());
}

bool WebFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckWeb, {E_url, E_title});
}

void WebFrame::fillAccessDate() {
    E_accessdate->setText(TodayText());
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/KindFrames.h"

#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "base/Platform.h"
#include "base/Translation.h"
#include "store/TemplateStore.h"
#include "widgets/AuthorGrid.h"
#include "widgets/ControlLayout.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

// Today in the user's short date format, without a time part.
QString TodayText() {
    // The date and the format are read anew on each call, so a page left open past midnight still
    // writes the right day.
    return QDate::currentDate().toString(CurrentPlatform().ShortDateFormat());
}

// The widest date of a year in the user's short date format, for sizing the box.
QString WidestDate(const QFontMetrics& Fm) {
    // Starts empty, with no width, so January's text is taken first and later months replace it
    // only when strictly wider.
    QString Widest;
    for (int Month = 1; Month <= 12; ++Month) {
        // Day 28 exists in every month and has two digits, so only the month changes the width.
        // With a format such as d.M.yyyy, 28.10.2000 beats 28.1.2000; with month names, the
        // longest name wins.
        const QString Text = QDate(2000, Month, 28).toString(CurrentPlatform().ShortDateFormat());
        if (Fm.horizontalAdvance(Text) > Fm.horizontalAdvance(Widest))
            Widest = Text;
    }
    return Widest;
}

// A hyphenated ISBN-13, the longest usual form.
const QString SampleIsbn = QStringLiteral("978-3-16-148410-0");

} // namespace

// ---------------------------------------------------------------------------
// DatedFrame

DatedFrame::DatedFrame(QWidget* Parent) : CitationFrame(Parent) {
    // Each box is made before its caption, because NewCaption takes the box. Positions are left to
    // the derived constructors, which know the whole page.
    E_month = NewEdit("E_month");
    L_month = NewCaption("L_month", tr_("Month"), E_month);
    E_year = NewEdit("E_year");
    L_year = NewCaption("L_year", tr_("Year"), E_year);
    E_location = NewEdit("E_location");
    L_location = NewCaption("L_location", tr_("Location"), E_location);
}

// Derived pages call this first and adjust positions afterwards, so their placement has the last
// word. The control list may be null: registering is then skipped, but the layout steps still run.
void DatedFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    CitationFrame::Setup(ARC, ASCL);
    if (ASCL) {
        ASCL->SetControl(u"month"_s, E_month);
        ASCL->SetControl(u"year"_s, E_year);
        ASCL->SetControl(u"location"_s, E_location);
    }
    PlaceAfter(L_location, E_location);
}

// ---------------------------------------------------------------------------
// WebFrame

WebFrame::WebFrame(QWidget* Parent) : DatedFrame(Parent) {
    // The constructor gives the page a fixed design geometry; Setup later corrects it for the real
    // caption widths.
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

    // The width comes from the rightmost box: Year starts at 653 and is 43 wide, which ends at
    // 696. Widening that row means raising this number too.
    SetDesignSize(696, 296);
    SetBox(E_url, 32, 4, 582);
    CaptionBefore(L_url, E_url);
    // RightEdge reads the box's current geometry, so the URL box must be set first: 32 + 582 puts
    // the button at 614.
    ButtonBeside(B_Open, RightEdge(E_url), 49, E_url);
    SetBox(E_title, 32, 31, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 3, 58, 509, 96);
    SetBox(SB_ToLink, RightEdge(AuthorGridView), 58, 27, 22);
    SetBox(ToolBar1, 526, 105, 118, 29);
    // From here down the rows are 27 apart (160, 187, 214, 241, 268); boxes with the same second
    // number share a row.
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
    // Access Date ends at 364 + 75 = 439, so 440 leaves a gap of one. Setup keeps the same gap
    // when it moves the button again.
    ButtonBeside(BB_accessdate, 440, 25, E_accessdate);
    SetBox(E_page, 522, 241, 40);
    CaptionAt(L_page, 488, E_page);
    SetBox(E_pages, 610, 241, 69);
    CaptionBefore(L_pages, E_pages);
    SetBox(E_quote, 70, 268, 350);
    CaptionBefore(L_quote, E_quote);

    // Tab does not follow the rows strictly: after Coauthors it goes down the left column (Editor,
    // Publisher, Location), then to DOI, Book Title and the date boxes. The tool bar comes last,
    // out of the way of typing.
    ChainTabOrder({E_url, B_Open, E_title, AuthorGridView, E_coauthors, E_editor, E_publisher,
                   E_location, E_doi, E_booktitle, E_date, E_month, E_year, E_accessdate,
                   BB_accessdate, E_page, E_pages, E_quote, ToolBar1});
}

// The steps build on each other: the left columns are settled first, the boxes to their right are
// measured from them, and the crowded Access Date row is sorted out at the end.
void WebFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    DatedFrame::Setup(ARC, ASCL);
    // CreateRef hands the same two boxes to CreateRefChecked; change both places together.
    E_url->SetRequired(true);
    E_title->SetRequired(true);

    // The column is as wide as its widest caption, with one gap before it and one after. If that
    // caption were 40 wide and GapUnit 4, captions would end at 44 and boxes start at 48.
    const int W1 = MaxLabelWidth({L_url, L_title});
    AlignLefts({E_url, E_title}, W1 + 2 * GapUnit);
    RightAlignLabels({L_url, L_title}, W1 + GapUnit);
    // The URL box has just moved, so its button has to follow.
    PlaceAdjacent(E_url, B_Open);

    // The Quote caption lines up with the column without widening it.
    const int W2 = MaxLabelWidth({L_editor, L_publisher, L_coauthors, L_location});
    AlignLefts({E_editor, E_publisher, E_coauthors, E_location, E_quote}, W2 + 2 * GapUnit);
    RightAlignLabels({L_editor, L_publisher, L_coauthors, L_location, L_quote}, W2 + GapUnit);

    // The second column is measured from the right edge of Editor, so Editor must already stand in
    // its final place. The caption width W3 is added because the result is where the boxes start,
    // not the captions.
    const int W3 = MaxLabelWidth({L_booktitle, L_date});
    AlignLefts({E_booktitle, E_date}, RightEdge(E_editor) + ExtraWideGap() + W3 + 2 * GapUnit);
    // Reads the position Book Title was given on the line before.
    RightAlignLabels({L_booktitle, L_date}, E_booktitle->x() - GapUnit);

    PlaceLabelPairs(L_page, E_page, L_pages, E_pages);

    // Date moved with its column, so Month's caption is put after it before Month and Year are
    // lined up.
    PlaceAfterWide(E_date, L_month);
    PlaceLabelPairs(L_month, E_month, L_year, E_year);

    // Month, Year and Location are already registered by DatedFrame::Setup; these are the page's
    // further boxes.
    if (ASCL) {
        ASCL->SetControl(u"accessdate"_s, E_accessdate);
        ASCL->SetControl(u"booktitle"_s, E_booktitle);
        ASCL->SetControl(u"coauthors"_s, E_coauthors);
        ASCL->SetControl(u"editor"_s, E_editor);
        ASCL->SetControl(u"publisher"_s, E_publisher);
        ASCL->SetControl(u"quote"_s, E_quote);
    }

    // DOI shares its row with Coauthors, whose box moved with the left column, so the limit is
    // taken from its present right edge.
    MakeRoom({L_doi}, {E_doi}, RightEdge(E_coauthors) + WideGap());
    MakeRoom({L_accessdate}, {E_accessdate}, RightEdge(E_location) + WideGap());
    // Resizing comes after the box has its place and before the button is moved, since the
    // button's position depends on the new right edge.
    FitSample(E_accessdate, WidestDate(E_accessdate->fontMetrics()));
    BB_accessdate->move(RightEdge(E_accessdate) + 1, BB_accessdate->y());
    // Page and Pages stand on the same row and are dealt with last, when the button's final
    // position is known.
    KeepClear(BB_accessdate, {L_page, E_page, L_pages, E_pages}, WideGap());
}

bool WebFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckWeb, {E_url, E_title});
}

// Replaces whatever the box holds. The text uses the same date format that Setup sized the box
// for.
void WebFrame::fillAccessDate() {
    E_accessdate->setText(TodayText());
}

// ---------------------------------------------------------------------------
// JournalBookFrame

JournalBookFrame::JournalBookFrame(QWidget* Parent) : DatedFrame(Parent) {
    E_publisher = NewEdit("E_publisher");
    L_publisher = NewCaption("L_publisher", tr_("Publisher"), E_publisher, true);
    E_volume = NewEdit("E_volume");
    L_volume = NewCaption("L_volume", tr_("Volume"), E_volume);
    // The derived Setup methods set this again after the base Setup has run.
    E_url->SetRequired(false);
}

void JournalBookFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    DatedFrame::Setup(ARC, ASCL);
    if (ASCL) {
        ASCL->SetControl(u"publisher"_s, E_publisher);
        ASCL->SetControl(u"volume"_s, E_volume);
    }
    // JournalFrame and BookFrame later shift these four by one common distance, which keeps the
    // spacing made here.
    PlaceLabelPairs(L_month, E_month, L_year, E_year);
}

// ---------------------------------------------------------------------------
// JournalFrame

JournalFrame::JournalFrame(QWidget* Parent) : JournalBookFrame(Parent) {
    setObjectName(u"FrCiteJournal"_s);
    // Made with NewEditR, unlike its neighbours, because Setup calls SetRequired on it.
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
    // Volume, Issue, Page and Pages form a column at 561, to the right of the author grid, which
    // ends at 4 + 509 = 513.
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
    // Date ends at 62 + 111 = 173, so the caption starts 6 further on and has 42 before its box at
    // 221.
    CaptionAt(L_month, 179, E_month);
    SetBox(E_year, 302, 233, 43);
    CaptionBefore(L_year, E_year);
    SetBox(E_location, 437, 233, 161);
    CaptionBefore(L_location, E_location);
    SetBox(E_url, 42, 261, 539);
    CaptionBefore(L_url, E_url);
    // 581 is the URL box's right edge, 42 + 539; change the two lines together.
    ButtonBeside(B_Open, 581, 49, E_url);

    ChainTabOrder({E_title, AuthorGridView, E_coauthors, E_journal, E_volume, E_publisher,
                   E_location, E_date, E_month, E_year, E_issue, E_page, E_pages, E_issn, E_doi,
                   E_url, B_Open, ToolBar1});
}

// Works from left to right, since each group's limit is the right edge of boxes placed before it.
void JournalFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    JournalBookFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);
    E_journal->SetRequired(true);
    if (ASCL) {
        ASCL->SetControl(u"journal"_s, E_journal);
        ASCL->SetControl(u"issue"_s, E_issue);
        ASCL->SetControl(u"issn"_s, E_issn);
    }
    PlaceAfter(L_title, E_title);
    RightAlignLabels({L_volume, L_page, L_pages, L_issue}, E_volume->x() - GapUnit);

    // These four boxes share one left edge (62), so they are moved as one group to stay lined up.
    // The distance is kept for the rest of Date's row.
    const int Dx = MakeRoom({L_coauthors, L_journal, L_publisher, L_date},
                            {E_coauthors, E_journal, E_publisher, E_date}, GapUnit);
    // Month and Year follow Date by the same distance: if Date moves by 10, so do they, and the
    // gaps between them stay as they were.
    ShiftRight({L_month, E_month, L_year, E_year}, Dx);
    MakeRoom({L_volume, L_issue, L_page, L_pages}, {E_volume, E_issue, E_page, E_pages},
             RightEdge(AuthorGridView) + GapUnit);
    // Pages shares its row with the end of Coauthors.
    KeepClear(E_coauthors, {L_pages, E_pages, L_page, E_page, L_issue, E_issue, L_volume, E_volume},
              GapUnit);
    // The limit is the farthest of three right edges. By the design numbers Journal and Publisher
    // end at 379 and Year at 345, so 379 counts; wide Month and Year captions can make Year the
    // farthest. Hence this follows the shift above.
    MakeRoom({L_issn, L_doi, L_location}, {E_issn, E_doi, E_location},
             qMax(qMax(RightEdge(E_journal), RightEdge(E_publisher)), RightEdge(E_year)) +
                 WideGap());
    MakeRoom({L_url}, {E_url}, GapUnit);
    PlaceAdjacent(E_url, B_Open);
}

// The list names the two boxes Setup makes required; the URL is not among them.
bool JournalFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckJournal, {E_title, E_journal});
}

// ---------------------------------------------------------------------------
// BookFrame

BookFrame::BookFrame(QWidget* Parent) : JournalBookFrame(Parent) {
    setObjectName(u"FrCiteBook"_s);
    E_chapter = NewEdit("E_chapter");
    L_chapter = NewCaption("L_chapter", tr_("Chapter"), E_chapter);
    E_edition = NewEdit("E_edition");
    L_edition = NewCaption("L_edition", tr_("Edition"), E_edition);
    E_isbn = NewEdit("E_isbn");
    L_isbn = NewCaption("L_isbn", tr_("ISBN"), E_isbn);

    // DOI reaches farthest right, 495 + 147 = 642, just inside this width.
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
    // The fullest row of the page: Date, Month, Year, ISBN and DOI stand side by side, so a wider
    // caption early in it affects all that follow. Setup therefore settles it from left to right.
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

    // The boxes beside the author grid (Edition, Volume, Page, Pages) come after Location, so Tab
    // runs through the left part of the page first.
    ChainTabOrder({E_title, AuthorGridView, E_coauthors, E_chapter, E_publisher, E_location,
                   E_edition, E_volume, E_page, E_pages, E_date, E_month, E_year, E_isbn, E_doi,
                   E_url, B_Open, ToolBar1});
}

void BookFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    JournalBookFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);
    if (ASCL) {
        ASCL->SetControl(u"chapter"_s, E_chapter);
        ASCL->SetControl(u"edition"_s, E_edition);
        ASCL->SetControl(u"isbn"_s, E_isbn);
    }
    PlaceAfter(L_title, E_title);
    RightAlignLabels({L_edition, L_volume, L_page, L_pages}, E_volume->x() - GapUnit);

    // Coauthors, the Chapter and Publisher pair, and Date start at different left edges (62, 56
    // and 34), so each group makes room on its own instead of moving as one.
    MakeRoom({L_coauthors}, {E_coauthors}, GapUnit);
    MakeRoom({L_chapter, L_publisher}, {E_chapter, E_publisher}, GapUnit);
    const int Dx = MakeRoom({L_date}, {E_date}, GapUnit);
    // Only Date's distance counts here, because Month and Year share its row.
    ShiftRight({L_month, E_month, L_year, E_year}, Dx);
    MakeRoom({L_edition, L_volume, L_page, L_pages}, {E_edition, E_volume, E_page, E_pages},
             RightEdge(AuthorGridView) + GapUnit);
    // Pages shares its row with the end of Coauthors.
    KeepClear(E_coauthors,
              {L_pages, E_pages, L_page, E_page, L_volume, E_volume, L_edition, E_edition},
              GapUnit);
    MakeRoom({L_location}, {E_location}, RightEdge(E_publisher) + WideGap());
    // Year may just have been shifted, so ISBN is placed from its new edge.
    MakeRoom({L_isbn}, {E_isbn}, RightEdge(E_year) + WideGap());
    // Must come before DOI is placed: DOI's limit is the right edge of the ISBN box, which this
    // call can change.
    FitSample(E_isbn, SampleIsbn);
    MakeRoom({L_doi}, {E_doi}, RightEdge(E_isbn) + WideGap());
    MakeRoom({L_url}, {E_url}, GapUnit);
    PlaceAdjacent(E_url, B_Open);
}

bool BookFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckBook, {E_title});
}

// ---------------------------------------------------------------------------
// NewsFrame

NewsFrame::NewsFrame(QWidget* Parent) : CitationFrame(Parent) {
    // This page derives from CitationFrame directly, so it has no Month, Year or Location box to
    // place.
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
    // The button starts at the box's right edge, 552 + 75 = 627, so the box has to be set first.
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

    // Date and Access Date stand to the right of the upper rows but are reached only after
    // Publisher, once the left column is done.
    ChainTabOrder({E_url, B_Open, E_title, AuthorGridView, E_coauthors, E_agency, E_publisher,
                   E_date, E_accessdate, BB_AccessDate, E_page, E_pages, E_doi, ToolBar1});
}

void NewsFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    CitationFrame::Setup(ARC, ASCL);
    E_url->SetRequired(false);
    E_title->SetRequired(true);

    // The same column rule as on the web page: one gap before the widest caption and one between
    // captions and boxes.
    const int W1 = MaxLabelWidth({L_url, L_title});
    AlignLefts({E_url, E_title}, W1 + 2 * GapUnit);
    RightAlignLabels({L_url, L_title}, W1 + GapUnit);
    PlaceAdjacent(E_url, B_Open);

    PlaceLabelPairs(L_page, E_page, L_pages, E_pages);

    if (ASCL) {
        ASCL->SetControl(u"agency"_s, E_agency);
        ASCL->SetControl(u"publisher"_s, E_publisher);
        ASCL->SetControl(u"accessdate"_s, E_accessdate);
    }

    MakeRoom({L_coauthors, L_agency, L_publisher}, {E_coauthors, E_agency, E_publisher}, GapUnit);
    // Page and Pages share Agency's row, so they are checked after Agency has taken its final
    // place.
    KeepClear(E_agency, {L_page, E_page, L_pages, E_pages}, WideGap());
    MakeRoom({L_doi}, {E_doi}, RightEdge(E_publisher) + WideGap());
    // Date shares its row with the end of Coauthors; Access Date stays under it.
    MakeRoom({L_date}, {E_date},
             qMax(RightEdge(E_coauthors), RightEdge(AuthorGridView)) + WideGap());
    // Date's position is final only now, so Access Date copies it here; its caption, its width and
    // its button follow in that order, each relying on the step before.
    AlignLefts({E_accessdate}, E_date->x());
    RightAlignLabels({L_accessdate}, E_accessdate->x() - GapUnit);
    FitSample(E_accessdate, WidestDate(E_accessdate->fontMetrics()));
    PlaceAdjacent(E_accessdate, BB_AccessDate);
}

// Title is the only box passed on, matching Setup, where the URL is optional.
bool NewsFrame::CreateRef(QString& S) {
    return CreateRefChecked(S, ckNews, {E_title});
}

void NewsFrame::fillAccessDate() {
    E_accessdate->setText(TodayText());
}

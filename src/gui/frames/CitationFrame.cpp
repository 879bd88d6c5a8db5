// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/CitationFrame.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/AuthorsValid.h"
#include "import/CitationImport.h"
#include "store/TemplateStore.h"
#include "widgets/AuthorGrid.h"
#include "widgets/ControlLayout.h"
#include "widgets/DesktopOpen.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

QToolButton* NewToolButton(QToolBar* Bar, const char* Name) {
    auto* B = new QToolButton(Bar);
    B->setObjectName(QString::fromLatin1(Name));
    B->setAutoRaise(true);
    B->setIconSize(QSize(16, 16));
    B->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The text actions work on the focused edit box: the button must leave the
    // focus where the user was typing.
    B->setFocusPolicy(Qt::NoFocus);
    Bar->addWidget(B);
    return B;
}

} // namespace

CitationFrame::CitationFrame(QWidget* Parent) : QFrame(Parent) {
    Authors = new AuthorTable(this);
    Authors->setObjectName(u"Authors"_s);

    E_url = NewEditR("E_url");
    L_url = NewCaption("L_url", tr_("URL"), E_url);
    B_Open = new QPushButton(tr_("Open"), this);
    B_Open->setObjectName(u"B_Open"_s);
    B_Open->setEnabled(false);
    E_title = NewEditR("E_title");
    L_title = NewCaption("L_title", tr_("Title"), E_title);

    AuthorGridView = new AuthorGrid(this);
    AuthorGridView->setObjectName(u"AuthorGridView"_s);
    AuthorGridView->SetTable(Authors);
    AuthorModel = AuthorGridView->GridModel();
    AuthorModel->setObjectName(u"AuthorModel"_s);

    SB_ToLink = new QToolButton(this);
    SB_ToLink->setObjectName(u"SB_ToLink"_s);
    SB_ToLink->setFocusPolicy(Qt::NoFocus);
    SB_ToLink->setIcon(QIcon(u":/icons/tolink.svg"_s));
    SB_ToLink->setIconSize(QSize(16, 16));
    SB_ToLink->setToolTip(tr_("Copy First/Last or Author to Link"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // The buttons fill the bar, as in the design's narrow strip.
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    TB_Paste = NewToolButton(ToolBar1, "TB_Paste");
    TB_LoCase = NewToolButton(ToolBar1, "TB_LoCase");
    TB_ChangeCase = NewToolButton(ToolBar1, "TB_ChangeCase");
    TB_ProperCase = NewToolButton(ToolBar1, "TB_ProperCase");
    TB_WriteDSquareBrackets = NewToolButton(ToolBar1, "TB_WriteDSquareBrackets");

    E_coauthors = NewEdit("E_coauthors");
    L_coauthors = NewCaption("L_coauthors", tr_("Coauthors"), E_coauthors, true);
    E_date = NewEdit("E_date");
    L_date = NewCaption("L_date", tr_("Date"), E_date, true);
    E_page = NewEdit("E_page");
    L_page = NewCaption("L_page", tr_("Page"), E_page);
    E_pages = NewEdit("E_pages");
    L_pages = NewCaption("L_pages", tr_("Pages"), E_pages);
    E_doi = NewEdit("E_doi");
    L_doi = NewCaption("L_doi", tr_("DOI"), E_doi);

    connect(E_url, &QLineEdit::textChanged, this, &CitationFrame::updateOpenButton);
    connect(B_Open, &QPushButton::clicked, this, &CitationFrame::openUrl);
    connect(SB_ToLink, &QToolButton::clicked, this, &CitationFrame::fillAuthorLink);

    // The shared rows at their places on the web page; each kind's page puts
    // them where its own arrangement wants them.
    SetBox(E_url, 32, 4, 582);
    CaptionBefore(L_url, E_url);
    ButtonBeside(B_Open, RightEdge(E_url), 49, E_url);
    SetBox(E_title, 32, 31, 581);
    CaptionBefore(L_title, E_title);
    SetBox(AuthorGridView, 3, 58, 509, 96);
    SetBox(SB_ToLink, 512, 58, 27, 22);
    SetBox(ToolBar1, 526, 105, 118, 29);
    SetBox(E_coauthors, 70, 160, 415);
    CaptionBefore(L_coauthors, E_coauthors);
    SetBox(E_doi, 526, 160, 147);
    CaptionBefore(L_doi, E_doi);
    SetBox(E_date, 432, 214, 111);
    CaptionBefore(L_date, E_date);
    SetBox(E_page, 522, 241, 40);
    CaptionAt(L_page, 488, E_page);
    SetBox(E_pages, 610, 241, 69);
    CaptionBefore(L_pages, E_pages);
}

CitationFrame::~CitationFrame() = default;

QLineEdit* CitationFrame::NewEdit(const char* Name) {
    auto* E = new QLineEdit(this);
    E->setObjectName(QString::fromLatin1(Name));
    return E;
}

RequiredLineEdit* CitationFrame::NewEditR(const char* Name) {
    auto* E = new RequiredLineEdit(this);
    E->setObjectName(QString::fromLatin1(Name));
    return E;
}

QLabel* CitationFrame::NewCaption(const char* Name, const QString& Text, QWidget* Buddy,
                                  bool RightJustified) {
    auto* L = new QLabel(Text, this);
    L->setObjectName(QString::fromLatin1(Name));
    L->setBuddy(Buddy);
    L->setAlignment((RightJustified ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    L->adjustSize();
    return L;
}

QPushButton* CitationFrame::NewDateButton(const char* Name) {
    auto* B = new QPushButton(this);
    B->setObjectName(QString::fromLatin1(Name));
    B->setIcon(QIcon(u":/icons/today.svg"_s));
    B->setIconSize(QSize(16, 16));
    B->setToolTip(tr_("Write today's date"));
    return B;
}

void CitationFrame::SetBox(QWidget* W, int X, int Y, int Width, int Height) {
    W->setGeometry(X, Y, Width, Height);
}

void CitationFrame::CaptionBefore(QWidget* L, const QWidget* Box) {
    L->setGeometry(Box->x() - GapUnit - L->width(), Box->y(), L->width(), Box->height());
}

void CitationFrame::CaptionAt(QWidget* L, int X, const QWidget* Box) {
    L->setGeometry(X, Box->y(), L->width(), Box->height());
}

void CitationFrame::ButtonBeside(QWidget* B, int X, int Width, const QWidget* Box) {
    B->setGeometry(X, Box->y() - (ButtonHeight - Box->height()) / 2, Width, ButtonHeight);
}

void CitationFrame::ChainTabOrder(const QList<QWidget*>& Controls) {
    FTabOrder = Controls;
    ApplyTabOrder();
}

void CitationFrame::ApplyTabOrder() {
    for (qsizetype I = 0; I + 1 < FTabOrder.size(); ++I)
        QWidget::setTabOrder(FTabOrder.at(I), FTabOrder.at(I + 1));
}

bool CitationFrame::event(QEvent* Event) {
    const bool Result = QFrame::event(Event);
    if (Event->type() == QEvent::ParentChange && parentWidget())
        ApplyTabOrder();
    return Result;
}

QSize CitationFrame::minimumSizeHint() const {
    const QRect R = childrenRect();
    return FDesignSize.expandedTo(QSize(R.right() + 1 + GapUnit, R.bottom() + 1 + GapUnit));
}

QSize CitationFrame::sizeHint() const {
    return minimumSizeHint();
}

void CitationFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    FRC = ARC;
    FSCL = ASCL;
    if (FRC)
        FRC->SetDataSet(Authors);
    SB_ToLink->setToolTip(tr_("Copy First/Last or Author to Link"));
    // The column titles come from the author part captions through the model.
    emit AuthorModel->headerDataChanged(Qt::Horizontal, 0, AuthorPartCount - 1);
    // The boxes are registered by name, "E_" + label: each page has the boxes of
    // its kind's labels, so every box a page has is registered, and a label
    // without a box on the page keeps no control.
    if (FSCL) {
        for (int I = 0; I < FSCL->Count(); ++I) {
            const QString& Label = FSCL->Label(I);
            if (auto* Box = findChild<QLineEdit*>(u"E_"_s + Label, Qt::FindDirectChildrenOnly))
                FSCL->SetControl(Label, Box);
        }
    }
    if (TemplateStore* Store = TemplateStore::Instance()) {
        TB_Paste->setDefaultAction(Store->A_Paste);
        TB_LoCase->setDefaultAction(Store->A_LoCase);
        TB_ChangeCase->setDefaultAction(Store->A_ChangeCase);
        TB_ProperCase->setDefaultAction(Store->A_ProperCase);
        TB_WriteDSquareBrackets->setDefaultAction(Store->A_WriteDSquareBrackets);
    }
    // A tool bar narrower than its buttons hides the last ones behind a menu.
    ToolBar1->resize(ToolBar1->size().expandedTo(ToolBar1->sizeHint()));
}

void CitationFrame::LoadFromRecord() {
    if (!FRC)
        return;
    const QStringList& Values = FRC->Values();
    const int N = FSCL ? qMin(int(Values.size()), FSCL->Count()) : 0;
    for (int I = 0; I < N; ++I) {
        QWidget* C = FSCL->Control(I);
        // A line edit cuts its text to its maximum length; an imported value may
        // be longer than what is typed, and must reach the citation whole.
        if (auto* E = qobject_cast<QLineEdit*>(C); E && Values.at(I).size() > E->maxLength())
            E->setMaxLength(int(Values.at(I).size()));
        if (auto* R = qobject_cast<RequiredLineEdit*>(C))
            R->SetText(Values.at(I));
        else if (auto* E = qobject_cast<QLineEdit*>(C))
            E->setText(Values.at(I));
    }
    // What was being typed into a cell belongs to the rows being replaced.
    AuthorGridView->CancelEdit();
    Authors->DisableControls();
    PreGridToTable(*FRC, *Authors);
    Authors->EnableControls();
}

void CitationFrame::StoreToRecord() {
    if (!FRC || !FSCL)
        return;
    QStringList& Values = FRC->Values();
    const int N = qMin(int(Values.size()), FSCL->Count());
    for (int I = 0; I < N; ++I)
        if (auto* E = qobject_cast<QLineEdit*>(FSCL->Control(I)))
            Values[I] = E->text();
}

void CitationFrame::Clear() {
    if (FRC)
        FRC->Clear();
    LoadFromRecord();
    AuthorGridView->CancelEdit();
    Authors->EmptyTable();
}

bool CitationFrame::AuthorsValid(const CitationRecord& LangRec) {
    // A cell still being typed in counts as written.
    AuthorGridView->CommitEdit();
    QString Message;
    if (::AuthorsValid(*Authors, LangRec, Message))
        return true;
    MessError(Message);
    AuthorGridView->setFocus(Qt::OtherFocusReason);
    return false;
}

void CitationFrame::PlaceLabelPairs(QWidget* L1, QWidget* E1, QWidget* L2, QWidget* E2) {
    PlaceAfter(L1, E1);
    PlaceAfterWide(E1, L2);
    PlaceAfter(L2, E2);
}

bool CitationFrame::CreateRefChecked(QString& S, CiteKind Kind,
                                     const QList<RequiredLineEdit*>& Required) {
    TemplateStore* Store = TemplateStore::Instance();
    if (!Store || !FRC)
        return false;
    try {
        const CitationRecord& LangRec = Store->CurrentRec(Kind);
        if (!AuthorsValid(LangRec))
            return false;
        for (RequiredLineEdit* E : Required)
            if (!E->Valid())
                return false;
        StoreToRecord();
        S = LangRec.Render(*FRC);
        return true;
    } catch (const CitomatError& E) {
        MessError(E.Message());
        return false;
    }
}

void CitationFrame::updateOpenButton() {
    B_Open->setEnabled(E_url->ValidNoMess());
}

void CitationFrame::openUrl() {
    OpenWebAddress(E_url->Text());
}

void CitationFrame::fillAuthorLink() {
    // The name may still be in an open cell editor.
    AuthorGridView->CommitEdit();
    const QString First = Authors->Field(laFirst);
    const QString Last = Authors->Field(laLast);
    const QString Author = Authors->Field(laAuthor);
    if (First.isEmpty() && Last.isEmpty() && Author.isEmpty())
        return;
    Authors->Edit();
    // Joined as they stand, so an empty part leaves its space: the user sees
    // which part is missing.
    Authors->SetField(laLink, !First.isEmpty() || !Last.isEmpty() ? First + u' ' + Last : Author);
    Authors->Post();
}

int CitationFrame::MakeRoom(const QList<QWidget*>& Labels, const QList<QWidget*>& Boxes,
                            int MinLabelLeft) {
    int Design = 0;
    for (const QWidget* B : Boxes)
        Design = qMax(Design, B->x());
    const int Left = qMax(Design, MinLabelLeft + MaxLabelWidth(Labels) + GapUnit);
    AlignLefts(Boxes, Left);
    RightAlignLabels(Labels, Left - GapUnit);
    return Left - Design;
}

void CitationFrame::KeepClear(const QWidget* Prev, const QList<QWidget*>& Chain, int Gap) {
    if (Chain.isEmpty())
        return;
    const int Need = RightEdge(Prev) + Gap - Chain.first()->x();
    if (Need > 0)
        ShiftRight(Chain, Need);
}

void CitationFrame::FitSample(QLineEdit* E, const QString& Sample) {
    // The box's own size hint is 17 'x' wide plus its frame and margins.
    const QFontMetrics Fm = E->fontMetrics();
    const int Chrome = E->sizeHint().width() - Fm.horizontalAdvance(u'x') * 17;
    const int Needed = Fm.horizontalAdvance(Sample) + Chrome + 1;
    if (E->width() < Needed)
        E->resize(Needed, E->height());
}

void CitationFrame::ShiftRight(const QList<QWidget*>& Controls, int Dx) {
    for (QWidget* C : Controls)
        C->move(C->x() + Dx, C->y());
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/CitationFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/AuthorsValid.h"
#include "citation/ParamNames.h"
#include "citation/RequiredFields.h"
#include "frames/FieldCaptions.h"
#include "import/CitationImport.h"
#include "store/TemplateStore.h"
#include "text/FieldChecks.h"
#include "text/WikiDate.h"
#include "widgets/AuthorGrid.h"
#include "widgets/DesktopOpen.h"
#include "widgets/PaletteIcon.h"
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

// How much of a line a field's box takes. Short values (numbers, a year) get a
// box that shows them whole and no more; values of a fixed form (a date, an
// ISBN) a box that shows the longest usual one; texts share the rest.
struct BoxWidth {
    const char* Sample; // the text the box must show whole; none for texts
    int Stretch;
};

BoxWidth WidthOf(const QString& Label) {
    static const QHash<QString, BoxWidth> Widths = {
        {u"page"_s, {"00000", 0}},
        {u"volume"_s, {"00000", 0}},
        {u"issue"_s, {"00000", 0}},
        {u"edition"_s, {"00000", 0}},
        {u"year"_s, {"00000", 0}},
        {u"totalpages"_s, {"00000", 0}},
        {u"pages"_s, {"0000–0000", 0}},
        {u"issn"_s, {"0000-000X", 0}},
        {u"month"_s, {"September", 0}},
        {u"date"_s, {"28 September 2000", 1}},
        {u"accessdate"_s, {"28 September 2000", 1}},
        {u"archivedate"_s, {"28 September 2000", 1}},
        {u"isbn"_s, {"978-3-16-148410-0", 1}},
        {u"doi"_s, {"10.1000/182.0000", 2}},
    };
    return Widths.value(Label, {nullptr, 3});
}

// The record's editor field of each column of the editor grid; the whole-name
// column stays hidden: the kinds' one-name editor field has its own box.
const std::array<QString, AuthorPartCount>& EditorLabels() {
    static const std::array<QString, AuthorPartCount> Labels = {u"editorfirst"_s, u"editorlast"_s,
                                                                QString(), u"editorlink"_s};
    return Labels;
}

void FitWidth(QLineEdit* E, const char* Sample) {
    if (!Sample)
        return;
    // The box's own size hint is 17 'x' wide plus its frame and margins.
    const QFontMetrics Fm = E->fontMetrics();
    const int Chrome = E->sizeHint().width() - Fm.horizontalAdvance(u'x') * 17;
    E->setMinimumWidth(Fm.horizontalAdvance(QString::fromUtf8(Sample)) + Chrome + 2);
}

// Today in the current edition's date form; ISO, which every edition reads,
// when the template file gives none.
QString TodayInEdition() {
    const QDate Today = QDate::currentDate();
    QString Text;
    if (TemplateStore* Store = TemplateStore::Instance()) {
        try {
            const EditionStyle& Style = Store->Templates().Style(Store->Lang());
            if (!Style.DatePatterns.isEmpty())
                Text = WriteWikiDate({Today.year(), Today.month(), Today.day()},
                                     Style.DatePatterns.first(), Style.Months);
        } catch (const CitomatError&) {
        }
    }
    return Text.isEmpty() ? Today.toString(u"yyyy-MM-dd"_s) : Text;
}

} // namespace

CitationFrame::CitationFrame(CiteKind Kind, QWidget* Parent) : QFrame(Parent), FKind(Kind) {
    Authors = new AuthorTable(this);
    Authors->setObjectName(u"Authors"_s);

    E_url = static_cast<RequiredLineEdit*>(AddField(u"url"_s, true));
    L_url = FieldCaptionLabel(u"url"_s);
    B_Open = new QPushButton(tr_("Open"), this);
    B_Open->setObjectName(u"B_Open"_s);
    B_Open->setEnabled(false);
    // Out of the Tab chain: Tab after the address goes on to the title, and
    // Return there never opens the browser.
    B_Open->setFocusPolicy(Qt::ClickFocus);
    AddButtonAfter(u"url"_s, B_Open);
    E_title = static_cast<RequiredLineEdit*>(AddField(u"title"_s, true));
    L_title = FieldCaptionLabel(u"title"_s);

    AuthorGridView = new AuthorGrid(this);
    AuthorGridView->setObjectName(u"AuthorGridView"_s);
    AuthorGridView->setAccessibleName(tr_("Authors"));
    AuthorGridView->SetTable(Authors);
    AuthorModel = AuthorGridView->GridModel();
    AuthorModel->setObjectName(u"AuthorModel"_s);

    SB_ToLink = new QToolButton(this);
    SB_ToLink->setObjectName(u"SB_ToLink"_s);
    SB_ToLink->setFocusPolicy(Qt::NoFocus);
    SB_ToLink->setIcon(PaletteIcon(u"tolink"_s));
    SB_ToLink->setIconSize(QSize(16, 16));
    SB_ToLink->setToolTip(tr_("Copy First/Last or Author to Link"));
    SB_ToLink->setAccessibleName(SB_ToLink->toolTip());

    CB_EtAl = new QCheckBox(tr_("et al."), this);
    CB_EtAl->setObjectName(u"CB_EtAl"_s);
    CB_EtAl->setToolTip(tr_("Write \"et al.\" after the names listed"));
    CB_EtAl->hide();

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    TB_Paste = NewToolButton(ToolBar1, "TB_Paste");
    TB_LoCase = NewToolButton(ToolBar1, "TB_LoCase");
    TB_ChangeCase = NewToolButton(ToolBar1, "TB_ChangeCase");
    TB_ProperCase = NewToolButton(ToolBar1, "TB_ProperCase");
    TB_WriteDSquareBrackets = NewToolButton(ToolBar1, "TB_WriteDSquareBrackets");

    E_coauthors = AddField(u"coauthors"_s);
    L_coauthors = FieldCaptionLabel(u"coauthors"_s);
    E_date = AddField(u"date"_s);
    L_date = FieldCaptionLabel(u"date"_s);
    E_page = AddField(u"page"_s);
    L_page = FieldCaptionLabel(u"page"_s);
    E_pages = AddField(u"pages"_s);
    L_pages = FieldCaptionLabel(u"pages"_s);
    E_doi = AddField(u"doi"_s);
    L_doi = FieldCaptionLabel(u"doi"_s);

    B_More = new QToolButton(this);
    B_More->setObjectName(u"B_More"_s);
    B_More->setText(tr_("More fields"));
    B_More->setCheckable(true);
    B_More->setAutoRaise(true);
    B_More->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_More->setArrowType(Qt::RightArrow);
    SA_More = new QScrollArea(this);
    SA_More->setObjectName(u"SA_More"_s);
    SA_More->setWidgetResizable(true);
    SA_More->setFrameShape(QFrame::NoFrame);
    SA_More->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SA_More->setFocusPolicy(Qt::NoFocus);
    P_More = new QWidget;
    P_More->setObjectName(u"P_More"_s);
    FMoreGrid = new QGridLayout(P_More);
    FMoreGrid->setContentsMargins(0, 0, 0, 0);
    SA_More->setWidget(P_More);
    SA_More->hide();

    connect(E_url, &QLineEdit::textChanged, this, &CitationFrame::updateOpenButton);
    connect(B_Open, &QPushButton::clicked, this, &CitationFrame::openUrl);
    connect(SB_ToLink, &QToolButton::clicked, this, &CitationFrame::fillAuthorLink);
    connect(CB_EtAl, &QCheckBox::clicked, this, &CitationFrame::SetEtAl);
    connect(B_More, &QToolButton::toggled, this, &CitationFrame::ShowMore);
    connect(AuthorModel, &QAbstractItemModel::modelReset, this, &CitationFrame::NoteEdit);
    connect(AuthorModel, &QAbstractItemModel::dataChanged, this, &CitationFrame::NoteEdit);
    connect(AuthorModel, &QAbstractItemModel::rowsInserted, this, &CitationFrame::NoteEdit);
    connect(AuthorModel, &QAbstractItemModel::rowsRemoved, this, &CitationFrame::NoteEdit);
    connect(CB_EtAl, &QCheckBox::toggled, this, &CitationFrame::NoteEdit);
}

CitationFrame::~CitationFrame() {
    // The children outlive this part of the page: what they announce while
    // they go (the grid empties its model) must not reach it any more.
    AuthorModel->disconnect(this);
    if (EditorGridView)
        EditorGridView->GridModel()->disconnect(this);
    CB_EtAl->disconnect(this);
    for (const Field& F : std::as_const(FFields))
        F.Box->disconnect(this);
}

QLineEdit* CitationFrame::AddField(const QString& Label, bool CanBeRequired) {
    Field& F = FFields[Label];
    if (F.Box)
        return F.Box;
    if (CanBeRequired) {
        auto* Box = new RequiredLineEdit(this);
        Box->SetRequired(IsRequiredLabel(FKind, Label));
        F.Box = Box;
    } else {
        F.Box = new QLineEdit(this);
    }
    F.Box->setObjectName(u"E_"_s + Label);
    F.Caption = new QLabel(FieldCaption(FKind, Label), this);
    F.Caption->setObjectName(u"L_"_s + Label);
    F.Caption->setBuddy(F.Box);
    const BoxWidth W = WidthOf(Label);
    FitWidth(F.Box, W.Sample);
    if (W.Stretch == 0)
        F.Box->setMaximumWidth(F.Box->minimumWidth());
    WatchBox(Label, F.Box);
    return F.Box;
}

void CitationFrame::AddButtonAfter(const QString& Label, QWidget* Button) {
    FFields[Label].Extra = Button;
}

QPushButton* CitationFrame::NewDateButton(const char* Name, QLineEdit* Box) {
    auto* B = new QPushButton(this);
    B->setObjectName(QString::fromLatin1(Name));
    B->setIcon(PaletteIcon(u"today"_s));
    B->setIconSize(QSize(16, 16));
    B->setToolTip(tr_("Write today's date"));
    B->setAccessibleName(B->toolTip());
    connect(B, &QPushButton::clicked, Box, [Box] {
        // One edit the user can undo, as typing would be.
        Box->selectAll();
        Box->insert(TodayInEdition());
    });
    return B;
}

QLineEdit* CitationFrame::FieldBox(const QString& Label) const {
    return FFields.value(Label).Box;
}

QLabel* CitationFrame::FieldCaptionLabel(const QString& Label) const {
    return FFields.value(Label).Caption;
}

void CitationFrame::WatchBox(const QString& Label, QLineEdit* Box) {
    connect(Box, &QLineEdit::textChanged, this, [this, Label] {
        CheckValue(Label);
        NoteEdit();
    });
    // What the user changes is no longer what autofill found.
    connect(Box, &QLineEdit::textEdited, this, [this, Label] { UnmarkFilled(FFields[Label]); });
    if (Label == u"doi"_s) {
        // More than one character at once is a paste (or a drop): tidied at
        // once; typed addresses when the user leaves the box.
        connect(Box, &QLineEdit::textEdited, this,
                [this, Box, Before = qsizetype(0)](const QString& Text) mutable {
                    // After the paste is whole, so that Undo takes back the
                    // tidying alone.
                    if (Text.size() > Before + 1)
                        QMetaObject::invokeMethod(
                            this, [this, Box] { TidyDoi(Box); }, Qt::QueuedConnection);
                    Before = Text.size();
                });
        connect(Box, &QLineEdit::editingFinished, this, [this, Box] { TidyDoi(Box); });
    }
    if (Label == u"displayauthors"_s)
        connect(Box, &QLineEdit::textChanged, this, &CitationFrame::EtAlFromValue);
}

void CitationFrame::NoteEdit() {
    // Loading sets box after box: the entry is whole only at the end.
    if (!FLoading)
        emit Edited();
}

void CitationFrame::ReadMonthNames() {
    QList<QStringList> Months;
    if (TemplateStore* Store = TemplateStore::Instance()) {
        const TemplateSet& Set = Store->Templates();
        for (int L = 0; L < Set.LangCount(); ++L)
            Months.append(Set.Style(L).Months);
    }
    FDates = std::make_unique<DateReader>(Months);
}

void CitationFrame::CheckValue(const QString& Label) {
    Field& F = FFields[Label];
    if (!F.Box)
        return;
    if (!FDates)
        ReadMonthNames();
    const QString Problem = FieldProblem(Label, F.Box->text(), *FDates);
    if (Problem.isEmpty()) {
        if (F.Mark && F.Mark->isVisible()) {
            F.Mark->setVisible(false);
            F.Box->setToolTip(F.Tip);
        }
        return;
    }
    if (!F.Mark) {
        F.Mark = F.Box->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                  QLineEdit::TrailingPosition);
        F.Mark->setObjectName(u"Mark_"_s + Label);
    }
    if (!F.Mark->isVisible())
        F.Tip = F.Box->toolTip();
    // A hint, never a block: Create/copy writes the value as it stands.
    F.Mark->setToolTip(Problem);
    F.Mark->setVisible(true);
    F.Box->setToolTip(Problem);
}

void CitationFrame::TidyDoi(QLineEdit* Box) {
    const QString Doi = NormalizeDoi(Box->text());
    if (Doi == Box->text())
        return;
    // One edit the user can undo.
    Box->selectAll();
    Box->insert(Doi);
}

QLayout* CitationFrame::NewFieldLine(const QStringList& Labels, bool FirstInColumn,
                                     QGridLayout* Grid, int Row) {
    auto* Line = new QHBoxLayout;
    for (qsizetype I = 0; I < Labels.size(); ++I) {
        const QString& Label = Labels.at(I);
        AddField(Label);
        const Field& F = FFields[Label];
        if (I == 0 && FirstInColumn)
            Grid->addWidget(F.Caption, Row, 0, Qt::AlignRight | Qt::AlignVCenter);
        else {
            if (I > 0)
                Line->addSpacing(Line->spacing() > 0 ? Line->spacing() : 6);
            Line->addWidget(F.Caption);
        }
        Line->addWidget(F.Box, WidthOf(Label).Stretch);
        FMainOrder.append(F.Box);
        if (F.Extra) {
            Line->addWidget(F.Extra);
            if (F.Extra->focusPolicy() & Qt::TabFocus)
                FMainOrder.append(F.Extra);
        }
    }
    // A line of short boxes only keeps them together at its start.
    const bool Grows = std::any_of(Labels.begin(), Labels.end(),
                                   [](const QString& L) { return WidthOf(L).Stretch > 0; });
    if (!Grows)
        Line->addStretch(1);
    return Line;
}

QLayout* CitationFrame::AuthorRowLayout() {
    auto* Row = new QHBoxLayout;
    Row->addWidget(AuthorGridView, 1);
    auto* Tools = new QVBoxLayout;
    Tools->addWidget(SB_ToLink, 0, Qt::AlignLeft);
    Tools->addWidget(ToolBar1, 0, Qt::AlignLeft);

    Tools->addStretch(1);
    Tools->addWidget(CB_EtAl, 0, Qt::AlignLeft);
    Row->addLayout(Tools);
    FMainOrder.append(AuthorGridView);
    FMainOrder.append(CB_EtAl);
    // Room for a few names before the grid scrolls.
    AuthorGridView->setMinimumHeight(AuthorGridView->verticalHeader()->defaultSectionSize() * 5 +
                                     4);
    return Row;
}

void CitationFrame::BuildLayout(const QList<QStringList>& Rows) {
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(6, 6, 6, 6);
    auto* Grid = new QGridLayout;
    Grid->setColumnStretch(1, 1);
    int R = 0;
    for (const QStringList& Labels : Rows) {
        if (Labels == QStringList{u"authors"_s}) {
            Grid->addLayout(AuthorRowLayout(), R, 0, 1, 2);
            Grid->setRowStretch(R, 1);
        } else {
            Grid->addLayout(NewFieldLine(Labels, true, Grid, R), R, 1);
            FMainLabels += Labels;
        }
        ++R;
    }
    Column->addLayout(Grid, 1);

    // The kind's other fields, in the record's order.
    for (const QString& Label : KindLabels(FKind)) {
        if (FMainLabels.contains(Label))
            continue;
        QLineEdit* Box = AddField(Label);
        Box->setParent(P_More);
        FFields[Label].Caption->setParent(P_More);
        FMoreLabels.append(Label);
    }
    if (KindLabels(FKind).contains(EditorLabels()[laLast]))
        AddEditorGrid();
    FOffered = FMoreLabels;
    Column->addWidget(B_More, 0, Qt::AlignLeft);
    Column->addWidget(SA_More, 2);
    PlaceMoreFields();
}

void CitationFrame::AddEditorGrid() {
    Editors = new AuthorTable(this);
    Editors->setObjectName(u"Editors"_s);
    EditorGridView = new AuthorGrid(P_More);
    EditorGridView->setObjectName(u"EditorGridView"_s);
    EditorGridView->setAccessibleName(tr_("Editors"));
    EditorGridView->SetTable(Editors);
    EditorGridView->GridModel()->SetCaptions(
        {QString(), QString(), QString(), tr_("Link to editor")});
    EditorGridView->setColumnHidden(laAuthor, true);
    EditorGridView->setMinimumHeight(EditorGridView->verticalHeader()->defaultSectionSize() * 3 +
                                     4);
    L_Editors = new QLabel(tr_("Editors"), P_More);
    L_Editors->setObjectName(u"L_Editors"_s);
    L_Editors->setBuddy(EditorGridView);
    // The grid stands for the editor name boxes, which stay only as the
    // record's controls.
    for (const QString& Label : EditorLabels()) {
        if (Label.isEmpty() || !FFields.contains(Label))
            continue;
        FMoreLabels.removeAll(Label);
        FFields[Label].Caption->hide();
        FFields[Label].Box->hide();
    }
    const QAbstractItemModel* Model = EditorGridView->GridModel();
    connect(Model, &QAbstractItemModel::modelReset, this, &CitationFrame::NoteEdit);
    connect(Model, &QAbstractItemModel::dataChanged, this, &CitationFrame::NoteEdit);
    connect(Model, &QAbstractItemModel::rowsInserted, this, &CitationFrame::NoteEdit);
    connect(Model, &QAbstractItemModel::rowsRemoved, this, &CitationFrame::NoteEdit);
}

void CitationFrame::PlaceMoreFields() {
    while (QLayoutItem* Item = FMoreGrid->takeAt(0))
        delete Item;
    for (int R = 0; R < FMoreGrid->rowCount(); ++R)
        FMoreGrid->setRowStretch(R, 0);
    int First = 0; // the first line of the fields
    if (EditorGridView) {
        L_Editors->setVisible(FEditorsOffered);
        EditorGridView->setVisible(FEditorsOffered);
        if (FEditorsOffered) {
            FMoreGrid->addWidget(L_Editors, 0, 0, Qt::AlignRight | Qt::AlignTop);
            FMoreGrid->addWidget(EditorGridView, 0, 1, 1, 3);
            First = 1;
        }
    }
    int N = 0;
    for (const QString& Label : FMoreLabels) {
        const Field& F = FFields[Label];
        const bool Offered = FOffered.contains(Label);
        F.Caption->setVisible(Offered);
        F.Box->setVisible(Offered);
        if (!Offered)
            continue;
        const int Row = First + N / 2;
        const int Col = (N % 2) * 2;
        FMoreGrid->addWidget(F.Caption, Row, Col, Qt::AlignRight | Qt::AlignVCenter);
        FMoreGrid->addWidget(F.Box, Row, Col + 1);
        ++N;
    }
    FMoreGrid->setColumnStretch(1, 1);
    FMoreGrid->setColumnStretch(3, 1);
    FMoreGrid->setRowStretch(First + (N + 1) / 2, 1);
    ApplyTabOrder();
}

void CitationFrame::FocusFirstField() {
    for (QWidget* W : std::as_const(FMainOrder))
        if (W->isEnabled() && !W->isHidden()) {
            W->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool CitationFrame::MoreShown() const {
    return B_More->isChecked();
}

void CitationFrame::ShowMore(bool Show) {
    if (B_More->isChecked() != Show) {
        B_More->setChecked(Show); // comes back here through toggled
        return;
    }
    B_More->setArrowType(Show ? Qt::DownArrow : Qt::RightArrow);
    SA_More->setVisible(Show);
    emit MoreToggled(Show);
}

void CitationFrame::ApplyTabOrder() {
    QList<QWidget*> Order = FMainOrder;
    Order.append(B_More);
    if (EditorGridView && FEditorsOffered)
        Order.append(EditorGridView);
    for (const QString& Label : FMoreLabels)
        if (FOffered.contains(Label))
            Order.append(FFields[Label].Box);
    for (qsizetype I = 0; I + 1 < Order.size(); ++I)
        QWidget::setTabOrder(Order.at(I), Order.at(I + 1));
}

bool CitationFrame::event(QEvent* Event) {
    const bool Result = QFrame::event(Event);
    // An order set while the page is a window of its own does not survive its
    // embedding, so it is set again once the page has its parent.
    if (Event->type() == QEvent::ParentChange && parentWidget())
        ApplyTabOrder();
    return Result;
}

void CitationFrame::Setup(CitationRecord* ARC, FieldControls* ASCL) {
    FRC = ARC;
    FSCL = ASCL;
    if (FRC)
        FRC->SetDataSet(Authors);
    // The column titles come from the author part captions through the model.
    emit AuthorModel->headerDataChanged(Qt::Horizontal, 0, AuthorPartCount - 1);
    if (FSCL) {
        for (int I = 0; I < FSCL->Count(); ++I)
            if (QLineEdit* Box = FieldBox(FSCL->Label(I)))
                FSCL->SetControl(FSCL->Label(I), Box);
    }
    if (TemplateStore* Store = TemplateStore::Instance()) {
        TB_Paste->setDefaultAction(Store->A_Paste);
        TB_LoCase->setDefaultAction(Store->A_LoCase);
        TB_ChangeCase->setDefaultAction(Store->A_ChangeCase);
        TB_ProperCase->setDefaultAction(Store->A_ProperCase);
        TB_WriteDSquareBrackets->setDefaultAction(Store->A_WriteDSquareBrackets);
        // A tool bar narrower than its buttons hides the last ones behind a menu.
        ToolBar1->setMinimumSize(ToolBar1->sizeHint());
        connect(Store, &TemplateStore::LangChanged, this, [this, Store] {
            FDates.reset(); // the template file may have been read again
            try {
                ApplyLanguage(Store->CurrentRec(FKind));
            } catch (const CitomatError&) {
                // No record in that language: the page stays as it was.
            }
        });
    }
}

void CitationFrame::ApplyLanguage(const CitationRecord& LangRec) {
    auto Writes = [&LangRec](const QString& Label) {
        const int I = LangRec.LabelIndex(Label);
        return I >= 0 && I < LangRec.Values().size() &&
               !WrittenName(LangRec.Values().at(I)).isEmpty() && LangRec.Writes(Label);
    };
    FOffered.clear();
    for (const QString& Label : FMoreLabels)
        if (Writes(Label))
            FOffered.append(Label);
    if (EditorGridView) {
        const auto& Labels = EditorLabels();
        FEditorsOffered = Writes(Labels[laFirst]) || Writes(Labels[laLast]);
        for (const AuthorPart P : {laFirst, laLast, laLink})
            EditorGridView->setColumnHidden(P, !Writes(Labels[P]));
    }
    PlaceMoreFields();

    // The name parts the edition writes; one name per row where it has a single
    // parameter for all of them, the link going inside that name.
    const bool Joins = LangRec.JoinsAuthors();
    bool Any = false;
    for (int P = laFirst; P <= laLink; ++P)
        Any = Any || !WrittenName(LangRec.AuthorNames[AuthorPart(P)]).isEmpty();
    for (int P = laFirst; P <= laLink; ++P) {
        const bool Has =
            !WrittenName(LangRec.AuthorNames[AuthorPart(P)]).isEmpty() || (Joins && P == laLink);
        AuthorGridView->setColumnHidden(P, Any && !Has);
    }

    FEtAlValue.clear();
    if (TemplateStore* Store = TemplateStore::Instance()) {
        try {
            if (FOffered.contains(u"displayauthors"_s))
                FEtAlValue = Store->Templates().Style(Store->Lang()).EtAl;
        } catch (const CitomatError&) {
        }
    }
    CB_EtAl->setVisible(!FEtAlValue.isEmpty());
    EtAlFromValue();
}

void CitationFrame::SetEtAl(bool On) {
    QLineEdit* Box = FieldBox(u"displayauthors"_s);
    if (!Box || FEtAlValue.isEmpty())
        return;
    if (On)
        Box->setText(FEtAlValue);
    else if (Box->text() == FEtAlValue)
        Box->clear();
}

void CitationFrame::EtAlFromValue() {
    const QLineEdit* Box = FieldBox(u"displayauthors"_s);
    const QSignalBlocker Block(CB_EtAl);
    CB_EtAl->setChecked(Box && !FEtAlValue.isEmpty() && Box->text() == FEtAlValue);
}

void CitationFrame::LoadFromRecord() {
    if (!FRC)
        return;
    for (Field& F : FFields)
        UnmarkFilled(F);
    FLoading = true;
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
        // A long value is shown from its beginning, as it reads.
        if (auto* E = qobject_cast<QLineEdit*>(C))
            E->setCursorPosition(0);
    }
    // What was being typed into a cell belongs to the rows being replaced.
    AuthorGridView->CancelEdit();
    Authors->DisableControls();
    PreGridToTable(*FRC, *Authors);
    Authors->EnableControls();
    EditorsFromRecord();
    FLoading = false;
    emit Edited();
}

void CitationFrame::StoreToRecord() {
    if (!FRC || !FSCL)
        return;
    QStringList& Values = FRC->Values();
    const int N = qMin(int(Values.size()), FSCL->Count());
    for (int I = 0; I < N; ++I)
        if (auto* E = qobject_cast<QLineEdit*>(FSCL->Control(I)))
            Values[I] = E->text();
    EditorsToRecord();
}

void CitationFrame::EditorsToRecord() {
    if (!Editors)
        return;
    const int Rows = Editors->RecordCount();
    for (const AuthorPart P : {laFirst, laLast, laLink}) {
        const int I = FRC->LabelIndex(EditorLabels()[P]);
        if (I < 0 || I >= FRC->Values().size())
            continue;
        // Rows given before and deleted since are emptied.
        for (int R = 0; R < qMax(Rows, FEditorRows); ++R) {
            const QString Text = R < Rows ? Editors->Row(R)[P] : QString();
            if (R == 0)
                FRC->Values()[I] = Text;
            else
                FRC->SetRowValue(I, R + 1, Text);
        }
    }
    FEditorRows = Rows;
}

void CitationFrame::EditorsFromRecord() {
    if (!Editors)
        return;
    QList<AuthorRow> Rows;
    auto Put = [&Rows](int Row, AuthorPart P, const QString& Text) {
        if (Text.isEmpty())
            return;
        while (Rows.size() <= Row)
            Rows.append(AuthorRow{});
        Rows[Row][P] = Text;
    };
    for (const AuthorPart P : {laFirst, laLast, laLink}) {
        const int I = FRC->LabelIndex(EditorLabels()[P]);
        if (I < 0 || I >= FRC->Values().size())
            continue;
        Put(0, P, FRC->Values().at(I));
        for (const CitationRecord::NumberedValue& N : FRC->MoreRows())
            if (N.Label == I && N.Row >= 2)
                Put(N.Row - 1, P, N.Value);
    }
    EditorGridView->CancelEdit();
    Editors->DisableControls();
    Editors->EmptyTable();
    for (const AuthorRow& Row : std::as_const(Rows)) {
        Editors->Append();
        for (const AuthorPart P : {laFirst, laLast, laLink})
            Editors->SetField(P, Row[P]);
        Editors->Post();
    }
    Editors->EnableControls();
    FEditorRows = int(Rows.size());
}

void CitationFrame::Clear() {
    if (FRC)
        FRC->Clear();
    LoadFromRecord();
    AuthorGridView->CancelEdit();
    Authors->EmptyTable();
    if (Editors) {
        EditorGridView->CancelEdit();
        Editors->EmptyTable();
    }
}

void CitationFrame::MarkFilled(const QString& Label, const QString& Origin) {
    const auto It = FFields.find(Label);
    if (It == FFields.end() || !It->Box || !It->Caption || It->Box->text().isEmpty())
        return;
    Field& F = *It;
    // The caption carries the mark: the box keeps all its width for the value
    // (short boxes are as wide as their usual values).
    if (!F.Filled)
        F.CaptionTip = F.Caption->toolTip();
    F.Filled = true;
    const QColor Mark = palette().color(QPalette::Active, QPalette::Link);
    F.Caption->setStyleSheet(u"color: %1"_s.arg(Mark.name()));
    F.Caption->setToolTip(Origin.isEmpty() ? tr_("Filled by autofill")
                                           : FormatS(tr_("Filled by autofill from %s"), {Origin}));
}

QStringList CitationFrame::FilledLabels() const {
    QStringList Labels;
    for (auto It = FFields.cbegin(); It != FFields.cend(); ++It)
        if (It->Filled)
            Labels.append(It.key());
    Labels.sort();
    return Labels;
}

void CitationFrame::UnmarkFilled(Field& F) {
    if (!F.Filled)
        return;
    F.Filled = false;
    F.Caption->setStyleSheet(QString());
    F.Caption->setToolTip(F.CaptionTip);
}

QString CitationFrame::PreviewText() {
    TemplateStore* Store = TemplateStore::Instance();
    if (!Store || !FRC)
        return {};
    try {
        const CitationRecord& LangRec = Store->CurrentRec(FKind);
        StoreToRecord();
        return LangRec.Render(*FRC);
    } catch (const CitomatError&) {
        return {};
    }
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

bool CitationFrame::CreateRef(QString& S) {
    TemplateStore* Store = TemplateStore::Instance();
    if (!Store || !FRC)
        return false;
    try {
        const CitationRecord& LangRec = Store->CurrentRec(FKind);
        if (!AuthorsValid(LangRec))
            return false;
        for (const QString& Label : RequiredLabels(FKind))
            if (auto* E = qobject_cast<RequiredLineEdit*>(FieldBox(Label)); E && !E->Valid())
                return false;
        if (EditorGridView)
            EditorGridView->CommitEdit();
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

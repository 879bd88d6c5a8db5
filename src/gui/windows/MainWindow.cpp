// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Platform.h"
#include "base/Translation.h"
#include "citation/RefTag.h"
#include "citation/TemplateSet.h"
#include "created/CreatedPage.h"
#include "files/AppFolders.h"
#include "files/SettingsFile.h"
#include "frames/BookFrame.h"
#include "frames/FieldCaptions.h"
#include "frames/JournalFrame.h"
#include "frames/NewsFrame.h"
#include "frames/WebFrame.h"
#include "import/CitationImport.h"
#include "program/AutofillProcess.h"
#include "store/TemplateStore.h"
#include "text/TextUtil.h"
#include "widgets/AutofillBar.h"
#include "widgets/ControlLayout.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageForm.h"
#include "widgets/Mnemonics.h"
#include "windows/ConvertDialog.h"

using namespace Qt::StringLiterals;

namespace {

const QString Options = u"Options"_s;

// A tab page that its frame fills, now or when the frame is built.
QWidget* Page(QWidget* Frame, const QString& Name) {
    auto* P = new QWidget;
    P->setObjectName(Name);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    if (Frame) {
        Frame->setParent(P);
        L->addWidget(Frame);
    }
    return P;
}

CitationFrame* NewFrame(int Kind) {
    switch (Kind) {
    case ckWeb:
        return new WebFrame;
    case ckJournal:
        return new JournalFrame;
    case ckBook:
        return new BookFrame;
    default:
        return new NewsFrame;
    }
}

template <typename T>
T* Named(T* W, const QString& Name) {
    W->setObjectName(Name);
    return W;
}

} // namespace

MainWindow::MainWindow(TemplateStore& Store, QWidget* Parent)
    : MenuWindow(Parent), FStore(Store), FAutofill(new AutofillProcess(this)) {
    // The window's object name, like the settings sections, stays what stored
    // settings files and scripts know it by.
    setObjectName(u"FCitomatic"_s);
    setWindowTitle(u"Citomat"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    BuildControls();
    FinishSetup();
}

MainWindow::~MainWindow() {
    WriteSettings();
}

int MainWindow::DefaultLanguageIndex(QLocale::Language Language) {
    switch (Language) {
    case QLocale::German:
        return 0;
    case QLocale::Spanish:
        return 2;
    case QLocale::French:
        return 3;
    case QLocale::Italian:
        return 4;
    case QLocale::Portuguese:
        return 5;
    default:
        return 1;
    }
}

void MainWindow::BuildControls() {
    QWidget* Client = ClientArea();
    auto* Column = new QVBoxLayout(Client);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);

    P_Autofill = Named(new AutofillBar(Client), u"P_Autofill"_s);
    Column->addWidget(P_Autofill);

    Tabs = Named(new QTabWidget(Client), u"Tabs"_s);
    CreatedFrame = Named(new CreatedPage, u"CreatedFrame"_s);
    TS_CiteWeb = Page(nullptr, u"TS_CiteWeb"_s);
    TS_CiteJournal = Page(nullptr, u"TS_CiteJournal"_s);
    TS_CiteBook = Page(nullptr, u"TS_CiteBook"_s);
    TS_CiteNew = Page(nullptr, u"TS_CiteNew"_s);
    TS_Created = Page(CreatedFrame, u"TS_Created"_s);
    FTabPages = {TS_CiteWeb, TS_CiteJournal, TS_CiteBook, TS_CiteNew};
    Tabs->addTab(TS_CiteWeb, tr_("Web"));
    Tabs->addTab(TS_CiteJournal, tr_("Journal"));
    Tabs->addTab(TS_CiteBook, tr_("Book"));
    Tabs->addTab(TS_CiteNew, tr_("New"));
    Tabs->addTab(TS_Created, tr_("Created"));
    Column->addWidget(Tabs, 1);

    P_Preview = Named(new QWidget(Client), u"P_Preview"_s);
    auto* PreviewColumn = new QVBoxLayout(P_Preview);
    PreviewColumn->setContentsMargins(6, 2, 6, 0);
    PreviewColumn->setSpacing(2);
    L_Preview = Named(new QLabel(tr_("Preview"), P_Preview), u"L_Preview"_s);
    E_Preview = Named(new QPlainTextEdit(P_Preview), u"E_Preview"_s);
    E_Preview->setReadOnly(true);
    E_Preview->setToolTip(tr_("What Create/copy will write"));
    E_Preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    E_Preview->setTabChangesFocus(true);
    E_Preview->setFixedHeight(E_Preview->fontMetrics().lineSpacing() * 3 +
                              2 * E_Preview->frameWidth() + 8);
    L_Preview->setBuddy(E_Preview);
    PreviewColumn->addWidget(L_Preview);
    PreviewColumn->addWidget(E_Preview);
    Column->addWidget(P_Preview);

    P_Top = Named(new QWidget(Client), u"P_Top"_s);
    // The window keeps its size when the bar is hidden on the Created tab.
    QSizePolicy Keep = P_Top->sizePolicy();
    Keep.setRetainSizeWhenHidden(true);
    P_Top->setSizePolicy(Keep);
    P_Preview->setSizePolicy(Keep);
    P_Autofill->setSizePolicy(Keep);
    Column->addWidget(P_Top);
    L_Language = Named(new QLabel(tr_("Language"), P_Top), u"L_Language"_s);
    CB_Language = Named(new QComboBox(P_Top), u"CB_Language"_s);
    CB_Ref = Named(new QCheckBox(u"<ref>...</ref>"_s, P_Top), u"CB_Ref"_s);
    L_Name = Named(new QLabel(tr_("Name"), P_Top), u"L_Name"_s);
    E_Name = Named(new QLineEdit(P_Top), u"E_Name"_s);
    B_Create = Named(new QPushButton(tr_("Create/copy"), P_Top), u"B_Create"_s);
    B_Clear = Named(new QPushButton(tr_("Clear"), P_Top), u"B_Clear"_s);
    B_Import = Named(new QPushButton(tr_("Import"), P_Top), u"B_Import"_s);
    B_WikiHelp = Named(new QPushButton(tr_("Wiki help"), P_Top), u"B_WikiHelp"_s);
    L_Language->setBuddy(CB_Language);
    L_Name->setBuddy(E_Name);
    CB_Ref->setChecked(true);
    CB_Language->setMinimumContentsLength(10);
    CB_Language->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    E_Name->setMinimumWidth(E_Name->fontMetrics().horizontalAdvance(u"x"_s) * 12);
    auto* Bar = new QHBoxLayout(P_Top);
    Bar->setContentsMargins(6, 4, 6, 4);
    Bar->addWidget(L_Language);
    Bar->addWidget(CB_Language);
    Bar->addSpacing(8);
    Bar->addWidget(CB_Ref);
    Bar->addSpacing(8);
    Bar->addWidget(L_Name);
    Bar->addWidget(E_Name, 1);
    Bar->addSpacing(8);
    for (QPushButton* B : {B_Create, B_Clear, B_Import, B_WikiHelp})
        Bar->addWidget(B);

    MI_F_EditTemplate = Named(new QAction(tr_("Edit template"), this), u"MI_F_EditTemplate"_s);
    MI_F_MinimizeAfterCopy =
        Named(new QAction(tr_("Minimize program after copy"), this), u"MI_F_MinimizeAfterCopy"_s);
    MI_F_MinimizeAfterCopy->setCheckable(true);
    MI_F_ConvertArticle =
        Named(new QAction(tr_("Convert article..."), this), u"MI_F_ConvertArticle"_s);
    MI_F_StayOnTop = Named(new QAction(tr_("Stay on top"), this), u"MI_F_StayOnTop"_s);
    MI_F_StayOnTop->setCheckable(true);
    MI_F_StayOnTop->setChecked(true);
    MI_F_Sep1 = Named(new QAction(this), u"MI_F_Sep1"_s);
    MI_F_Sep1->setSeparator(true);
    InsertFileEntry(MI_F_EditTemplate);
    InsertFileEntry(MI_F_ConvertArticle);
    InsertFileEntry(MI_F_MinimizeAfterCopy);
    InsertFileEntry(MI_F_StayOnTop);
    InsertFileEntry(MI_F_Sep1);

    // The commands' keys work wherever the keyboard is in the window, as long
    // as the bar with their buttons is shown.
    A_Create = Named(new QAction(this), u"A_Create"_s);
    A_Create->setShortcuts(QList<QKeySequence>{
        QKeySequence(Qt::CTRL | Qt::Key_Return),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))});
    A_Import = Named(new QAction(this), u"A_Import"_s);
    A_Import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    A_Clear = Named(new QAction(this), u"A_Clear"_s);
    A_Clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addActions({A_Create, A_Import, A_Clear});
    connect(A_Create, &QAction::triggered, this, [this] { PressIfShown(B_Create); });
    connect(A_Import, &QAction::triggered, this, [this] { PressIfShown(B_Import); });
    connect(A_Clear, &QAction::triggered, this, [this] { PressIfShown(B_Clear); });
    // Return presses Create/copy; a button with the keyboard takes Return itself.
    B_Create->setDefault(true);
    for (QPushButton* B : {B_Create, B_Clear, B_Import, B_WikiHelp})
        B->setAutoDefault(true);

    connect(Tabs, &QTabWidget::currentChanged, this, &MainWindow::activateTab);
    connect(CB_Language, &QComboBox::activated, this, &MainWindow::selectLanguage);
    connect(CB_Ref, &QCheckBox::clicked, this, &MainWindow::toggleRefTag);
    connect(B_Create, &QPushButton::clicked, this, &MainWindow::createCitation);
    connect(B_Clear, &QPushButton::clicked, this, &MainWindow::clearEntry);
    connect(B_Import, &QPushButton::clicked, this, &MainWindow::importCitation);
    connect(P_Autofill, &AutofillBar::FillRequested, this, &MainWindow::fillFromIdentifier);
    connect(P_Autofill, &AutofillBar::CancelRequested, this, &MainWindow::cancelAutofill);
    connect(FAutofill, &AutofillProcess::Finished, this, &MainWindow::AutofillFinished);
    connect(B_WikiHelp, &QPushButton::clicked, this, &MainWindow::openWikiHelp);
    connect(MI_F_EditTemplate, &QAction::triggered, this, &MainWindow::editTemplateFile);
    connect(MI_F_ConvertArticle, &QAction::triggered, this, &MainWindow::openConvertDialog);
    connect(MI_F_StayOnTop, &QAction::toggled, this, &MainWindow::setStayOnTop);
}

void MainWindow::FinishSetup() {
    HelpCtxAbout = 1003;
    HelpCtxIntroduction = 1001;
    HelpContext = 1002;
    B_Create->setToolTip(tr_("Create and copy the reference\r\nto clipboard and \"Created\" page")
                             .replace(u"\r\n"_s, u"\n"_s));
    for (auto [Button, Action] : {std::pair{B_Create, A_Create}, std::pair{B_Import, A_Import},
                                  std::pair{B_Clear, A_Clear}}) {
        const QString Key = Action->shortcut().toString(QKeySequence::NativeText);
        Button->setToolTip(Button->toolTip().isEmpty() ? Key
                                                       : Button->toolTip() + u" ("_s + Key + u')');
    }
    AddEllipsis(MI_F_EditTemplate);

    MakeResizable();

    CB_Language->addItems(FStore.LangNames());
    PS_Main.SetControl(this);

    CreatedFrame->Setup();
    // The page the window opens on; the others wait until they are needed.
    MarkWindowMnemonics();
    BuildPage(ckWeb);
    MarkBarMnemonics();
    NameControls();
    ReadSettings();
    FStarted = true;

    connect(&FStore, &TemplateStore::LangChanged, this, &MainWindow::updatePreview);
    connect(E_Name, &QLineEdit::textChanged, this, &MainWindow::updatePreview);
    activateTab();
    PS_Main.ApplyPosition();
}

CitationFrame* MainWindow::CitationPage(int Kind) {
    if (Kind < 0 || Kind >= FormKindCount)
        return nullptr;
    CitationFrame* Frame = FPages[size_t(Kind)];
    return Frame ? Frame : BuildPage(Kind);
}

CitationFrame* MainWindow::BuildPage(int Kind) {
    const CiteKind K = CiteKind(Kind);
    CitationFrame* Frame = NewFrame(Kind);
    FPages[size_t(Kind)] = Frame;
    QWidget* Tab = FTabPages[size_t(Kind)];
    Frame->setParent(Tab);
    Tab->layout()->addWidget(Frame);
    Frame->Setup(FStore.ValueRecord(K), FStore.Controls(K));
    // A page shares letters with the other pages (one is shown at a time),
    // never with the window's menus and tabs.
    MnemonicSet Own;
    Own.ReserveAll(FWindowKeys);
    Own.MarkWidgets(Frame);
    FPageKeys.ReserveAll(Own);
    NameControls(Frame);
    Frame->ShowMore(FMoreWanted[size_t(Kind)]);
    connect(Frame, &CitationFrame::Edited, this, [this, Frame] {
        if (Frame == BuiltPage(Tabs->currentIndex()))
            updatePreview();
    });
    connect(Frame, &CitationFrame::MoreToggled, this, &MainWindow::FitMoreFields);
    // Built after the language was chosen: the page takes it now.
    if (FStarted) {
        try {
            FStore.EnableFields(K);
            Frame->ApplyLanguage(FStore.CurrentRec(K));
        } catch (const CitomatError&) {
            // No record in that language: the page offers what it has.
        }
    }
    if (Tab->isVisible())
        Frame->show();
    return Frame;
}

void MainWindow::MarkWindowMnemonics() {
    FWindowKeys.MarkMenuBar(MainMenu1);
    FWindowKeys.MarkTabs(Tabs);
    // The autofill box is reached from every page: its letter is the window's.
    FWindowKeys.MarkWidgets(P_Autofill);
    MnemonicSet Own;
    Own.ReserveAll(FWindowKeys);
    Own.MarkWidgets(CreatedFrame);
    FPageKeys.ReserveAll(Own);
}

void MainWindow::MarkBarMnemonics() {
    // The bar takes what the pages built so far leave free, where it can.
    MnemonicSet Bar;
    Bar.ReserveAll(FWindowKeys);
    Bar.ReserveAll(FPageKeys);
    Bar.MarkWidgets(P_Top);
    Bar.MarkWidgets(P_Preview);
}

void MainWindow::NameControls() {
    Tabs->setAccessibleName(tr_("Kind of source"));
    E_Preview->setAccessibleName(tr_("Preview"));
    E_Preview->setAccessibleDescription(E_Preview->toolTip());
    CB_Ref->setAccessibleDescription(tr_("Write the citation inside a reference tag"));
    NameControls(this);
}

void MainWindow::NameControls(QWidget* Root) {
    // A button that shows only an icon is named by its tooltip; every tooltip
    // describes its control.
    // The button that shows the tools a narrow tool bar has no room for.
    for (QWidget* W : Root->findChildren<QWidget*>(u"qt_toolbar_ext_button"_s))
        W->setAccessibleName(tr_("More tools"));
    for (QWidget* W : Root->findChildren<QWidget*>()) {
        const QString Tip = W->toolTip();
        if (Tip.isEmpty())
            continue;
        auto* Button = qobject_cast<QAbstractButton*>(W);
        if (Button && Button->text().isEmpty() && Button->accessibleName().isEmpty())
            Button->setAccessibleName(Tip.section(u'\n', 0, 0));
        if (W->accessibleDescription().isEmpty())
            W->setAccessibleDescription(Tip);
    }
}

void MainWindow::PressIfShown(QPushButton* Button) {
    if (Button->isVisible() && Button->isEnabled())
        Button->animateClick();
}

void MainWindow::keyPressEvent(QKeyEvent* Event) {
    const bool Plain = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (Plain && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        ActiveFrame()) {
        PressIfShown(B_Create);
        Event->accept();
        return;
    }
    MenuWindow::keyPressEvent(Event);
}

void MainWindow::setStayOnTop(bool On) {
    if (On == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    // A new flag makes the window system create the window anew: it is hidden
    // and shown again where it was.
    const bool Shown = isVisible();
    const QRect Where = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, On);
    if (Shown) {
        setGeometry(Where);
        show();
    }
}

void MainWindow::ReadSettings() {
    SettingsFile& Ini = FStore.Settings();
    Ini.SetDefaultIniFileName();
    Ini.OpenIniFile();
    const UserIniFile& F = *Ini.IniFile();
    if (!F.LoadError().isEmpty())
        MessError(F.LoadError());

    PS_Main.LoadFrom(F, u"PS_Main"_s);
    const QSize Wanted(F.ReadInteger(u"PS_Main"_s, u"Width"_s, 0),
                       F.ReadInteger(u"PS_Main"_s, u"Height"_s, 0));

    const QString Pattern = F.ReadString(Options, u"WikiAddress"_s, QString());
    if (!Pattern.isEmpty())
        CitationRecord::SetWikiAddressPattern(Pattern);

    const int Default = DefaultLanguageIndex(CurrentPlatform().InterfaceLanguage());
    const int Language =
        F.ReadIntegerLims(Options, u"Language"_s, Default, 0, CB_Language->count() - 1);
    if (CB_Language->count() > 0) {
        CB_Language->setCurrentIndex(Language);
        selectLanguage();
    }

    MI_F_MinimizeAfterCopy->setChecked(F.ReadBool(Options, u"MinimizeAfterCopy"_s, true));
    MI_F_StayOnTop->setChecked(F.ReadBool(Options, u"StayOnTop"_s, true));
    // The Created page's own folder may be new: make it before the first save.
    if (Ini.DataPath() != Ini.AppData() && !QFileInfo::exists(Ini.DataPath()))
        CreateDirMess(Ini.DataPath());
    CreatedFrame->SetFileName(F.ReadString(Options, u"FN"_s, Ini.DataPath() + u"Save.txt"_s));
    CreatedFrame->CB_AutoSave->setChecked(F.ReadBool(Options, u"AutoSave"_s, true));
    for (int K = 0; K < FormKindCount; ++K) {
        FMoreWanted[size_t(K)] =
            F.ReadBool(Options, u"MoreFields-"_s + KindName(CiteKind(K)), false);
        if (CitationFrame* Frame = BuiltPage(K))
            Frame->ShowMore(FMoreWanted[size_t(K)]);
    }
    // A stored size counts only as far as it holds everything; a screen that
    // shrank since still gets a window that fits it.
    // The layouts keep the sizes their boxes asked for when they were empty:
    // asked again, before the window takes its own size from them.
    for (QWidget* W = ClientArea(); W && W != this; W = W->parentWidget())
        W->updateGeometry();
    layout()->activate();
    QSize Size = sizeHint().expandedTo(QSize(700, 0));
    if (Wanted.isValid() && !Wanted.isEmpty())
        Size = Wanted.expandedTo(minimumSizeHint());
    // A More part left open at the last close opens whole again: the window
    // gets what the part lacks beyond the little its box asks for.
    const CitationFrame* First = CitationPage(ckWeb);
    if (First->MoreShown())
        FMoreGrowth =
            qMax(0, First->P_More->sizeHint().height() - First->SA_More->sizeHint().height());
    if (const QScreen* S = screen()) {
        // The screen's room, less the title bar the window manager adds and
        // the stored position's distance from the top.
        QSize Room = S->availableGeometry().size();
        Room.rheight() -= style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        if (PS_Main.HasValues())
            Room.rheight() -= qMax(0, PS_Main.Y - S->availableGeometry().top());
        FMoreGrowth = qMin(FMoreGrowth, qMax(0, Room.height() - Size.height()));
        Size.rheight() += FMoreGrowth;
        Size = Size.boundedTo(Room).expandedTo(minimumSizeHint());
    } else {
        Size.rheight() += FMoreGrowth;
    }
    resize(Size);
    // A link that leads nowhere is read too, so that the user learns at start,
    // not at exit, that the page cannot be kept there.
    const QFileInfo PageFile(CreatedFrame->FileName());
    if (CreatedFrame->CB_AutoSave->isChecked() && (PageFile.exists() || PageFile.isSymLink()))
        CreatedFrame->LoadFromFile(CreatedFrame->FileName());
    Ini.CloseIniFile();
}

void MainWindow::WriteSettings() {
    PS_Main.TakePosition();
    SettingsFile& Ini = FStore.Settings();
    Ini.SetDefaultIniFileName();
    try {
        Ini.OpenIniFile();
        UserIniFile& F = *Ini.IniFile();
        PS_Main.SaveTo(F, u"PS_Main"_s);
        F.WriteInteger(Options, u"Language"_s, CB_Language->currentIndex());
        F.WriteBool(Options, u"MinimizeAfterCopy"_s, MI_F_MinimizeAfterCopy->isChecked());
        F.WriteBool(Options, u"StayOnTop"_s, MI_F_StayOnTop->isChecked());
        F.WriteString(Options, u"FN"_s, CreatedFrame->FileName());
        F.WriteBool(Options, u"AutoSave"_s, CreatedFrame->CB_AutoSave->isChecked());
        for (int K = 0; K < FormKindCount; ++K) {
            const CitationFrame* Frame = BuiltPage(K);
            F.WriteBool(Options, u"MoreFields-"_s + KindName(CiteKind(K)),
                        Frame ? Frame->MoreShown() : FMoreWanted[size_t(K)]);
        }
        // The size the user chose, without what the open More part added.
        F.WriteInteger(u"PS_Main"_s, u"Width"_s, width());
        F.WriteInteger(u"PS_Main"_s, u"Height"_s, height() - FMoreGrowth);
        F.UpdateFile();
    } catch (const CitomatError& E) {
        MessError(E.Message());
    }
    Ini.CloseIniFile();
}

void MainWindow::closeEvent(QCloseEvent* Event) {
    if (CreatedFrame->SaveBeforeClose())
        Event->accept();
    else
        Event->ignore();
}

CitationFrame* MainWindow::ActiveFrame() {
    return CitationPage(Tabs->currentIndex());
}

void MainWindow::activateTab() {
    const bool OnCreated = Tabs->currentIndex() == Tabs->indexOf(TS_Created);
    P_Top->setVisible(!OnCreated);
    P_Preview->setVisible(!OnCreated);
    P_Autofill->setVisible(!OnCreated);
    // The next keystroke belongs to the page just chosen, never to a box of
    // the page before or to the tab bar.
    if (CitationFrame* Frame = ActiveFrame())
        Frame->FocusFirstField();
    updatePreview();
}

void MainWindow::updatePreview() {
    CitationFrame* Frame = ActiveFrame();
    if (!Frame || !E_Preview)
        return;
    const QString S = Frame->PreviewText();
    E_Preview->setPlainText(S.isEmpty() ? S : WithRefTag(S));
}

QString MainWindow::WithRefTag(const QString& Citation) const {
    return FStore.WithRef ? WrapInRef(Citation, E_Name->text()) : Citation;
}

void MainWindow::FitMoreFields(bool Shown) {
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    if (!Shown) {
        resize(width(), qMax(minimumSizeHint().height(), height() - FMoreGrowth));
        FMoreGrowth = 0;
        return;
    }
    const CitationFrame* Frame = ActiveFrame();
    const QScreen* S = screen();
    if (!Frame || !S || FMoreGrowth > 0)
        return;
    // What the part lacks of its full height, as far as the screen has room;
    // the window moves up when there is not enough below it.
    const int Want = Frame->P_More->sizeHint().height() - Frame->SA_More->viewport()->height();
    const QRect Free = S->availableGeometry();
    const QRect Outer = frameGeometry();
    FMoreGrowth = qBound(0, Want, Free.height() - Outer.height());
    const int Below = Free.bottom() - Outer.bottom();
    if (FMoreGrowth > Below)
        move(x(), qMax(Free.top(), Outer.top() - (FMoreGrowth - Below)));
    resize(width(), height() + FMoreGrowth);
}

void MainWindow::selectLanguage() {
    try {
        FStore.SetLang(CB_Language->currentIndex());
    } catch (const CitomatError& E) {
        MessError(E.Message());
    }
}

void MainWindow::toggleRefTag() {
    FStore.WithRef = CB_Ref->isChecked();
    EnableControls({L_Name, E_Name}, CB_Ref->isChecked());
    updatePreview();
}

void MainWindow::createCitation() {
    CitationFrame* Frame = ActiveFrame();
    if (!Frame)
        return;
    QString S;
    try {
        if (!Frame->CreateRef(S))
            return;
    } catch (const CitomatError& E) {
        MessError(E.Message());
        return;
    }
    QString Further; // the line after the citation on the Created page
    if (FStore.WithRef) {
        const QString Name = E_Name->text();
        S = WithRefTag(S);
        // With a name, the reusable short form follows, ready for the next use
        // of the same source in the article.
        if (!Name.isEmpty())
            Further = RefReuseTag(Name);
    }
    CreatedFrame->AppendLine(S);
    if (!FStore.WithRef || !E_Name->text().isEmpty())
        CreatedFrame->AppendLine(Further);
    QGuiApplication::clipboard()->setText(S);
    if (MI_F_MinimizeAfterCopy->isChecked())
        showMinimized();
}

void MainWindow::clearEntry() {
    E_Name->clear();
    if (CitationFrame* Frame = ActiveFrame())
        Frame->Clear();
}

void MainWindow::importCitation() {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasText())
        return;
    const ImportResult R = ImportText(ToCrlf(Data->text()));
    if (R.Matched && !R.NotFound.isEmpty())
        MessWarningF(tr_("Not found:") + u"\r\n"_s + R.NotFoundText(), font(), true, true);
}

ImportResult MainWindow::ImportText(const QString& Text, int OnlyKind) {
    ValueRecords Values{}; // kinds without a form stay null
    for (int K = 0; K < FormKindCount; ++K)
        if (OnlyKind < 0 || K == OnlyKind)
            Values[K] = FStore.ValueRecord(CiteKind(K));
    const ImportResult R = ImportCitation(FStore.Templates(), FStore.Lang(), Text, Values);
    if (R.Matched) {
        {
            // Switching to the kind's tab is not a tab change by the user.
            const QSignalBlocker Block(Tabs);
            Tabs->setCurrentIndex(R.Kind);
        }
        // The boxes first: a change of the name updates the preview, which
        // reads the boxes of the page shown back into its record.
        CitationPage(R.Kind)->LoadFromRecord();
    }
    // A citation without a name of its own must not go out under the name of
    // the one before: the wiki takes two sources under one name as an error.
    if (R.HasName || R.Matched)
        E_Name->setText(R.RefName);
    return R;
}

void MainWindow::fillFromIdentifier(const QString& Text) {
    const QStringList& Codes = FStore.Templates().LangCodes();
    const int Lang = FStore.Lang();
    if (Lang < 0 || Lang >= Codes.size()) {
        P_Autofill->ShowStatus(TemplateSet::NoLanguageMessage(), true);
        return;
    }
    P_Autofill->SetBusy(true);
    FAutofill->Start(Text, Codes.at(Lang), FStore.TemplatesFile());
}

void MainWindow::cancelAutofill() {
    FAutofill->Cancel();
}

void MainWindow::AutofillFinished(const AutofillReply& Reply) {
    P_Autofill->SetBusy(false);
    if (Reply.Result == AutofillReply::Cancelled) {
        P_Autofill->ShowStatus(tr_("Autofill cancelled."), false);
        return;
    }
    if (Reply.Result != AutofillReply::Filled) {
        P_Autofill->ShowStatus(Reply.Message, true);
        return;
    }
    const QString Citation = Reply.Record.value(u"citation"_s).toString();
    // Read back as the kind that was found: an edition may write two kinds
    // with one template (a news article and a journal article alike).
    const int Kind = KindFromName(Reply.Record.value(u"kind"_s).toString());
    const ImportResult R = ImportText(ToCrlf(Citation), Kind < FormKindCount ? Kind : -1);
    if (!R.Matched) {
        P_Autofill->ShowStatus(tr_("The autofill tool gave an answer that cannot be read."), true);
        return;
    }
    CitationFrame* Frame = CitationPage(R.Kind);
    const QJsonObject Fields = Reply.Record.value(u"fields"_s).toObject();
    const QJsonObject Origins = Reply.Record.value(u"origins"_s).toObject();
    for (auto It = Fields.begin(); It != Fields.end(); ++It)
        Frame->MarkFilled(It.key(), Origins.value(It.key()).toString());

    // What the edition has no field for is listed with its value, so that
    // nothing found is hidden from the user.
    QStringList Unplaced;
    for (const QJsonValue& Label : Reply.Record.value(u"unplaced"_s).toArray()) {
        const QString L = Label.toString();
        Unplaced.append(FieldCaption(R.Kind, L) + u": "_s + Fields.value(L).toString());
    }
    QStringList Names;
    for (const char* Key : {"unplaced_authors", "unplaced_editors"})
        for (const QJsonValue& Name : Reply.Record.value(QLatin1String(Key)).toArray())
            Names.append(Name.toString());
    // Named by the host that answered ("doi.org", the page's site).
    const QString Source = Reply.Record.value(u"service"_s).toString();
    QString Status = Source.isEmpty() ? tr_("Filled.") : FormatS(tr_("Filled from %s."), {Source});
    if (!Unplaced.isEmpty())
        Status +=
            u' ' + FormatS(tr_("This edition has no field for: %s"), {Unplaced.join(u"; "_s)});
    if (!Names.isEmpty())
        Status +=
            u' ' + FormatS(tr_("Names this edition has no place for: %s"), {Names.join(u"; "_s)});
    P_Autofill->ShowStatus(Status, false);
}

void MainWindow::openWikiHelp() {
    const int Tab = Tabs->currentIndex();
    if (Tab < 0 || Tab >= FormKindCount)
        return;
    try {
        // The address is made of texts from the template and settings files:
        // it is opened only as a web address, never as a file or a program.
        OpenWebAddress(FStore.CurrentRec(CiteKind(Tab)).Help());
    } catch (const CitomatError& E) {
        MessError(E.Message());
    }
}

void MainWindow::editTemplateFile() {
    FStore.EditTemplatesFile();
}

void MainWindow::openConvertDialog() {
    ConvertDialog Dialog(FStore, this);
    Dialog.exec();
}

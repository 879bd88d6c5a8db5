// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Platform.h"
#include "base/Translation.h"
#include "citation/RefTag.h"
#include "created/CreatedPage.h"
#include "files/SettingsFile.h"
#include "frames/BookFrame.h"
#include "frames/JournalFrame.h"
#include "frames/NewsFrame.h"
#include "frames/WebFrame.h"
#include "import/CitationImport.h"
#include "store/TemplateStore.h"
#include "text/TextUtil.h"
#include "widgets/ControlLayout.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageForm.h"
#include "windows/ConvertDialog.h"

using namespace Qt::StringLiterals;

namespace {

const QString Options = u"Options"_s;

// A tab page that its frame fills.
QWidget* Page(QWidget* Frame, const QString& Name) {
    auto* P = new QWidget;
    P->setObjectName(Name);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    Frame->setParent(P);
    L->addWidget(Frame);
    return P;
}

template <typename T>
T* Named(T* W, const QString& Name) {
    W->setObjectName(Name);
    return W;
}

} // namespace

MainWindow::MainWindow(TemplateStore& Store, QWidget* Parent) : MenuWindow(Parent), FStore(Store) {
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

    Tabs = Named(new QTabWidget(Client), u"Tabs"_s);
    FrCiteWeb = Named(new WebFrame, u"FrCiteWeb"_s);
    FrCiteJournal = Named(new JournalFrame, u"FrCiteJournal"_s);
    FrCiteBook = Named(new BookFrame, u"FrCiteBook"_s);
    FrCiteNew = Named(new NewsFrame, u"FrCiteNew"_s);
    CreatedFrame = Named(new CreatedPage, u"CreatedFrame"_s);
    TS_CiteWeb = Page(FrCiteWeb, u"TS_CiteWeb"_s);
    TS_CiteJournal = Page(FrCiteJournal, u"TS_CiteJournal"_s);
    TS_CiteBook = Page(FrCiteBook, u"TS_CiteBook"_s);
    TS_CiteNew = Page(FrCiteNew, u"TS_CiteNew"_s);
    TS_Created = Page(CreatedFrame, u"TS_Created"_s);
    Tabs->addTab(TS_CiteWeb, tr_("Web"));
    Tabs->addTab(TS_CiteJournal, tr_("Journal"));
    Tabs->addTab(TS_CiteBook, tr_("Book"));
    Tabs->addTab(TS_CiteNew, tr_("New"));
    Tabs->addTab(TS_Created, tr_("Created"));
    Column->addWidget(Tabs, 1);

    P_Top = Named(new QWidget(Client), u"P_Top"_s);
    P_Top->setFixedHeight(32);
    // The window keeps its size when the bar is hidden on the Created tab.
    QSizePolicy Keep = P_Top->sizePolicy();
    Keep.setRetainSizeWhenHidden(true);
    P_Top->setSizePolicy(Keep);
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
    // Design widths; captions may need more in other languages or fonts.
    const auto Size = [](QWidget* W, int Width, int Height) {
        W->resize(qMax(Width, W->sizeHint().width()), Height);
        W->move(W->x(), (32 - Height) / 2);
    };
    L_Language->adjustSize();
    L_Name->adjustSize();
    L_Language->move(10, (32 - L_Language->height()) / 2);
    L_Name->move(0, (32 - L_Name->height()) / 2);
    Size(CB_Language, 112, 21);
    Size(CB_Ref, 85, 21);
    E_Name->resize(78, 21);
    E_Name->move(0, 5);
    Size(B_Create, 81, 25);
    Size(B_Clear, 49, 25);
    Size(B_Import, 58, 25);
    Size(B_WikiHelp, 75, 25);

    MI_F_EditTemplate = Named(new QAction(tr_("Edit template"), this), u"MI_F_EditTemplate"_s);
    MI_F_MinimizeAfterCopy =
        Named(new QAction(tr_("Minimize program after copy"), this), u"MI_F_MinimizeAfterCopy"_s);
    MI_F_MinimizeAfterCopy->setCheckable(true);
    MI_F_ConvertArticle =
        Named(new QAction(tr_("Convert article..."), this), u"MI_F_ConvertArticle"_s);
    MI_F_Sep1 = Named(new QAction(this), u"MI_F_Sep1"_s);
    MI_F_Sep1->setSeparator(true);
    InsertFileEntry(MI_F_EditTemplate);
    InsertFileEntry(MI_F_ConvertArticle);
    InsertFileEntry(MI_F_MinimizeAfterCopy);
    InsertFileEntry(MI_F_Sep1);

    connect(Tabs, &QTabWidget::currentChanged, this, &MainWindow::activateTab);
    connect(CB_Language, &QComboBox::activated, this, &MainWindow::selectLanguage);
    connect(CB_Ref, &QCheckBox::clicked, this, &MainWindow::toggleRefTag);
    connect(B_Create, &QPushButton::clicked, this, &MainWindow::createCitation);
    connect(B_Clear, &QPushButton::clicked, this, &MainWindow::clearEntry);
    connect(B_Import, &QPushButton::clicked, this, &MainWindow::importCitation);
    connect(B_WikiHelp, &QPushButton::clicked, this, &MainWindow::openWikiHelp);
    connect(MI_F_EditTemplate, &QAction::triggered, this, &MainWindow::editTemplateFile);
    connect(MI_F_ConvertArticle, &QAction::triggered, this, &MainWindow::openConvertDialog);
}

void MainWindow::FinishSetup() {
    HelpCtxAbout = 1003;
    HelpCtxIntroduction = 1001;
    HelpContext = 1002;
    B_Create->setToolTip(tr_("Create and copy the reference\r\nto clipboard and \"Created\" page")
                             .replace(u"\r\n"_s, u"\n"_s));
    AddEllipsis(MI_F_EditTemplate);

    PlaceAfter(L_Language, CB_Language);
    PlaceAfterWide(CB_Language, CB_Ref);
    PlaceAfterWide(CB_Ref, L_Name);
    PlaceAfter(L_Name, E_Name);
    PlaceAfterWide(E_Name, B_Create);
    RowButtons({B_Create, B_Clear, B_Import, B_WikiHelp});
    const int BarWidth = RightEdge(B_WikiHelp) + 10;
    SetClientSize(qMax(700, BarWidth), 352);

    CB_Language->addItems(FStore.LangNames());
    PS_Main.SetControl(this);

    FrCiteBook->Setup(FStore.ValueRecord(ckBook), FStore.Controls(ckBook));
    FrCiteJournal->Setup(FStore.ValueRecord(ckJournal), FStore.Controls(ckJournal));
    FrCiteWeb->Setup(FStore.ValueRecord(ckWeb), FStore.Controls(ckWeb));
    FrCiteNew->Setup(FStore.ValueRecord(ckNews), FStore.Controls(ckNews));
    CreatedFrame->Setup();

    ReadSettings();

    Frs = {FrCiteWeb, FrCiteJournal, FrCiteBook, FrCiteNew};
    activateTab();
    PS_Main.ApplyPosition();
}

void MainWindow::ReadSettings() {
    SettingsFile& Ini = FStore.Settings();
    Ini.SetDefaultIniFileName();
    Ini.OpenIniFile();
    const UserIniFile& F = *Ini.IniFile();
    if (!F.LoadError().isEmpty())
        MessError(F.LoadError());

    PS_Main.LoadFrom(F, u"PS_Main"_s);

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
    CreatedFrame->SetFileName(F.ReadString(Options, u"FN"_s, Ini.AppData() + u"Save.txt"_s));
    CreatedFrame->CB_AutoSave->setChecked(F.ReadBool(Options, u"AutoSave"_s, true));
    if (CreatedFrame->CB_AutoSave->isChecked() && QFileInfo::exists(CreatedFrame->FileName()))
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
        F.WriteString(Options, u"FN"_s, CreatedFrame->FileName());
        F.WriteBool(Options, u"AutoSave"_s, CreatedFrame->CB_AutoSave->isChecked());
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

CitationFrame* MainWindow::ActiveFrame() const {
    const int Tab = Tabs->currentIndex();
    return Tab >= 0 && Tab < int(Frs.size()) ? Frs[size_t(Tab)] : nullptr;
}

void MainWindow::activateTab() {
    P_Top->setVisible(Tabs->currentIndex() != Tabs->indexOf(TS_Created));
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
        S = WrapInRef(S, Name);
        // With a name, the reusable short form follows, ready for the next use
        // of the same source in the article.
        if (!Name.isEmpty())
            Further = FormatS(u"<ref name=\"%s\" />"_s, {Name});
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
    const QString Text = ToCrlf(Data->text());
    ValueRecords Values{}; // kinds without a form stay null
    for (int K = 0; K < FormKindCount; ++K)
        Values[K] = FStore.ValueRecord(CiteKind(K));
    const ImportResult R = ImportCitation(FStore.Templates(), FStore.Lang(), Text, Values);
    if (R.HasName)
        E_Name->setText(R.RefName);
    if (!R.Matched)
        return;
    {
        // Switching to the kind's tab is not a tab change by the user.
        const QSignalBlocker Block(Tabs);
        Tabs->setCurrentIndex(R.Kind);
    }
    Frs[R.Kind]->LoadFromRecord();
    if (!R.NotFound.isEmpty())
        MessWarningF(tr_("Not found:") + u"\r\n"_s + R.NotFoundText(), font(), true, true);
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

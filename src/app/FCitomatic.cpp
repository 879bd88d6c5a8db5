// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FCitomatic.h"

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

#include "app/ConvertDialog.h"
#include "created/xFEdiMemoS.h"
#include "forms/xFCiteWeb.h"
#include "model/CiteImport.h"
#include "model/DMArrRef.h"
#include "model/RefTag.h"
#include "support/CitomatError.h"
#include "support/CtrlLayout.h"
#include "support/HlpIniFLoadSave.h"
#include "support/IACheckBox.h"
#include "support/MessageForm.h"
#include "support/Messages.h"
#include "support/Platform.h"
#include "support/Shell.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"

using namespace Qt::StringLiterals;

namespace {

// Section of the settings file shared by ReadSettings and FormDestroy. Both spell out the same key
// names, so a key renamed in only one of them loses its stored value at the next start.
const QString Options = u"Options"_s;

// A tab page that its frame fills.
QWidget* Page(QWidget* Frame, const QString& Name) {
    // The page has no parent yet; the tab control takes ownership when BuildControls adds it. The
    // frame in turn belongs to the page, so neither needs deleting by hand.
    auto* P = new QWidget;
    P->setObjectName(Name);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    Frame->setParent(P);
    L->addWidget(Frame);
    return P;
}

// Returns the pointer with its own type, so that creating, naming and storing a widget fit into
// one expression.
template <typename T>
T* Named(T* W, const QString& Name) {
    W->setObjectName(Name);
    return W;
}

} // namespace

// BuildControls must run first: FormCreate measures and fills the widgets it creates. The store is
// kept by reference and is used again in the destructor, so it must outlive the window.
TFCitomatic::TFCitomatic(TDM_ArrRef& Store, QWidget* Parent)
    : TFMainMenuSimpleBF(Parent), FStore(Store) {
    setObjectName(u"FCitomatic"_s);
    setWindowTitle(u"Citomat"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    BuildControls();
    FormCreate();
}

// The child widgets are deleted only later, by the base class destructor, so FormDestroy can still
// read their state here.
TFCitomatic::~TFCitomatic() {
    FormDestroy();
}

// The numbers are positions in the store's language list and must follow its order. Italian gives
// 4, for example, and a language without a case of its own gives 1. ReadSettings uses the result
// only as the default for the stored choice.
int TFCitomatic::DefaultLanguageIndex(QLocale::Language Language) {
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

void TFCitomatic::BuildControls() {
    QWidget* Client = ClientArea();
    auto* Column = new QVBoxLayout(Client);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);

    // The order of the tabs is a rule for the whole class: a tab's index also selects its frame in
    // Frs and its TCiteKind. The Created page has neither, so it must stay behind the citation
    // tabs.
    PageControl1 = Named(new QTabWidget(Client), u"PageControl1"_s);
    FrCiteWeb = Named(new TFrCiteWeb, u"FrCiteWeb"_s);
    FrCiteJournal = Named(new TFrCiteJournal, u"FrCiteJournal"_s);
    FrCiteBook = Named(new TFrCiteBook, u"FrCiteBook"_s);
    FrCiteNew = Named(new TFrCiteNew, u"FrCiteNew"_s);
    FrEditMemo = Named(new TFrEditMemoS, u"FrEditMemo"_s);
    TS_CiteWeb = Page(FrCiteWeb, u"TS_CiteWeb"_s);
    TS_CiteJournal = Page(FrCiteJournal, u"TS_CiteJournal"_s);
    TS_CiteBook = Page(FrCiteBook, u"TS_CiteBook"_s);
    TS_CiteNew = Page(FrCiteNew, u"TS_CiteNew"_s);
    TS_Created = Page(FrEditMemo, u"TS_Created"_s);
    PageControl1->addTab(TS_CiteWeb, tr_("Web"));
    PageControl1->addTab(TS_CiteJournal, tr_("Journal"));
    PageControl1->addTab(TS_CiteBook, tr_("Book"));
    PageControl1->addTab(TS_CiteNew, tr_("New"));
    PageControl1->addTab(TS_Created, tr_("Created"));
    Column->addWidget(PageControl1, 1);

    // The bar has no layout. Its controls are sized here and placed from left to right in
    // FormCreate.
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
        // Centres the control in the bar's height of 32 with integer division: a height of 21
        // gives a top of 5, a height of 25 gives 3. The horizontal position is left as it is.
        W->move(W->x(), (32 - Height) / 2);
    };
    // The labels take their final size before their height is used for centring.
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
    // The order of these calls is the order in the menu, so the separator comes last to divide
    // these entries from the base's own.
    InsertFileEntry(MI_F_EditTemplate);
    InsertFileEntry(MI_F_ConvertArticle);
    InsertFileEntry(MI_F_MinimizeAfterCopy);
    InsertFileEntry(MI_F_Sep1);

    // Connected after the tabs were added, so building the window does not run the slot;
    // FormCreate calls it once itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFCitomatic::PageControl1Change);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that sets the language must therefore call CB_LanguageChange itself, as ReadSettings does.
    connect(CB_Language, &QComboBox::activated, this, &TFCitomatic::CB_LanguageChange);
    connect(CB_Ref, &QCheckBox::clicked, this, &TFCitomatic::CB_RefClick);
    connect(B_Create, &QPushButton::clicked, this, &TFCitomatic::B_CreateClick);
    connect(B_Clear, &QPushButton::clicked, this, &TFCitomatic::B_ClearClick);
    connect(B_Import, &QPushButton::clicked, this, &TFCitomatic::B_ImportClick);
    connect(B_WikiHelp, &QPushButton::clicked, this, &TFCitomatic::B_WikiHelpClick);
    connect(MI_F_EditTemplate, &QAction::triggered, this, &TFCitomatic::MI_F_EditTemplateClick);
    connect(MI_F_ConvertArticle, &QAction::triggered, this, &TFCitomatic::MI_F_ConvertArticleClick);
}

// The order matters: the language list and the frames must be ready before ReadSettings, which
// limits the language index by the list's count and may load a file into the Created page. The
// window position is applied last, once the settings have been read.
void TFCitomatic::FormCreate() {
    HelpCtxAbout = 1003;
    HelpCtxIntroduction = 1001;
    HelpContext = 1002;
    // The line break is replaced after the translation, because the text to look up contains the
    // carriage return.
    B_Create->setToolTip(tr_("Create and copy the reference\r\nto clipboard and \"Created\" page")
                             .replace(u"\r\n"_s, u"\n"_s));
    AddEllipsis(MI_F_EditTemplate);

    // Each control is placed relative to the one before it, so this chain must run from left to
    // right and after all widths are set.
    PlaceAfter(L_Language, CB_Language);
    PlaceAfterWide(CB_Language, CB_Ref);
    PlaceAfterWide(CB_Ref, L_Name);
    PlaceAfter(L_Name, E_Name);
    PlaceAfterWide(E_Name, B_Create);
    RowButtons({B_Create, B_Clear, B_Import, B_WikiHelp});
    const int BarWidth = RightEdge(B_WikiHelp) + 10;
    // The window grows only if long captions need it: a bar 660 wide leaves 700, one 730 wide
    // gives 730.
    SetClientSize(qMax(700, BarWidth), 352);

    CB_Language->addItems(FStore.SL_Langs());
    PS_Main.SetControl(this);

    FrCiteBook->FrameCreate(FStore.RecCiteBook(), FStore.SL_CiteBooksCtrls());
    FrCiteJournal->FrameCreate(FStore.RecCiteJournal(), FStore.SL_CiteJournalsCtrls());
    FrCiteWeb->FrameCreate(FStore.RecCiteWeb(), FStore.SL_CiteWebsCtrls());
    FrCiteNew->FrameCreate(FStore.RecCiteNew(), FStore.SL_CiteNewsCtrls());
    FrEditMemo->FrameCreate();

    ReadSettings();

    // Same order as the tabs. Until this line the entries are null.
    Frs = {FrCiteWeb, FrCiteJournal, FrCiteBook, FrCiteNew};
    PageControl1Change();
    PS_Main.SetPosSize();
}

// F refers to the object held by the store's ini helper, so it may be used only between
// CreateIniFileR and FreeIniFile. A load error is reported, and reading then goes on.
void TFCitomatic::ReadSettings() {
    THlpIniFLoadSave& Ini = FStore.IniFLS();
    Ini.SetDefaultIniFileName();
    Ini.CreateIniFileR();
    const TNewIniFile& F = *Ini.IniFile();
    if (!F.LoadError().isEmpty())
        MessError(F.LoadError());

    PS_Main.IniFileLoadS(F, u"PS_Main"_s);

    // Read only: FormDestroy does not write this key. Without a value the current pattern stays in
    // force.
    const QString Pattern = F.ReadString(Options, u"WikiAddress"_s, QString());
    if (!Pattern.isEmpty())
        TRecCite0::SetWikiAddressPattern(Pattern);

    // With six languages the permitted range is 0 to 5. An empty list would make the upper limit
    // -1, hence the check of the count before the index is used.
    const int Default = DefaultLanguageIndex(Platform().InterfaceLanguage());
    const int Language =
        F.ReadIntegerLims(Options, u"Language"_s, Default, 0, CB_Language->count() - 1);
    if (CB_Language->count() > 0) {
        CB_Language->setCurrentIndex(Language);
        CB_LanguageChange();
    }

    MI_F_MinimizeAfterCopy->setChecked(F.ReadBool(Options, u"MinimizeAfterCopy"_s, true));
    // The default name is joined to the folder without a separator, so AppData() has to end with
    // one.
    FrEditMemo->SetFileName(F.ReadString(Options, u"FN"_s, Ini.AppData() + u"Save.txt"_s));
    FrEditMemo->CB_AutoSave->setChecked(F.ReadBool(Options, u"AutoSave"_s, true));
    // The page takes its file name in any case, but the contents are loaded only with automatic
    // saving on and the file present. A first start thus begins with an empty page and no error.
    if (FrEditMemo->CB_AutoSave->isChecked() && QFileInfo::exists(FrEditMemo->FileName()))
        FrEditMemo->LoadFromFile(FrEditMemo->FileName());
    Ini.FreeIniFile();
}

// Runs inside the destructor, where an escaping exception would end the program, so ECitomat is
// caught and shown. FreeIniFile stands after the try block to release the file object on success
// and on failure alike.
void TFCitomatic::FormDestroy() {
    PS_Main.GetPosSize();
    THlpIniFLoadSave& Ini = FStore.IniFLS();
    Ini.SetDefaultIniFileName();
    try {
        Ini.CreateIniFileW();
        TNewIniFile& F = *Ini.IniFile();
        PS_Main.IniFileSaveS(F, u"PS_Main"_s);
        F.WriteInteger(Options, u"Language"_s, CB_Language->currentIndex());
        F.WriteBool(Options, u"MinimizeAfterCopy"_s, MI_F_MinimizeAfterCopy->isChecked());
        F.WriteString(Options, u"FN"_s, FrEditMemo->FileName());
        F.WriteBool(Options, u"AutoSave"_s, FrEditMemo->CB_AutoSave->isChecked());
        F.UpdateFile();
    } catch (const ECitomat& E) {
        MessError(E.Message());
    }
    Ini.FreeIniFile();
}

// A result of true from SavedIsRequired means here that the window may close; false keeps it open.
void TFCitomatic::closeEvent(QCloseEvent* Event) {
    if (FrEditMemo->SavedIsRequired())
        Event->accept();
    else
        Event->ignore();
}

// Tabs 0 to 3 give their frame. The Created tab, index 4, and the index -1 of an empty tab control
// give null, which callers must check.
TFrWithUrl0* TFCitomatic::ActiveFrame() const {
    const int Tab = PageControl1->currentIndex();
    return Tab >= 0 && Tab < int(Frs.size()) ? Frs[size_t(Tab)] : nullptr;
}

void TFCitomatic::PageControl1Change() {
    P_Top->setVisible(PageControl1->currentIndex() != PageControl1->indexOf(TS_Created));
}

// The exception is handled here because none may leave a slot called by Qt's event handling.
void TFCitomatic::CB_LanguageChange() {
    try {
        FStore.SetLang(CB_Language->currentIndex());
    } catch (const ECitomat& E) {
        MessError(E.Message());
    }
}

// B_CreateClick reads the option from the store, not from the box, so the two must be kept equal
// here.
void TFCitomatic::CB_RefClick() {
    FStore.WithRef = CB_Ref->isChecked();
    EnableControls({L_Name, E_Name}, CB_Ref->isChecked());
}

// If CreateRef returns false or throws, neither the Created page nor the clipboard changes.
void TFCitomatic::B_CreateClick() {
    TFrWithUrl0* Frame = ActiveFrame();
    if (!Frame)
        return;
    QString S;
    try {
        if (!Frame->CreateRef(S))
            return;
    } catch (const ECitomat& E) {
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
    FrEditMemo->AppendLine(S);
    // With the tag and a name, the second line is the short form; without the tag it is empty and
    // serves as a spacer. With the tag but no name, no second line is added.
    if (!FStore.WithRef || !E_Name->text().isEmpty())
        FrEditMemo->AppendLine(Further);
    // Only the citation goes to the clipboard; the short form stays on the Created page.
    QGuiApplication::clipboard()->setText(S);
    if (MI_F_MinimizeAfterCopy->isChecked())
        showMinimized();
}

// The name field belongs to the bar, not to a frame, so it is cleared separately.
void TFCitomatic::B_ClearClick() {
    E_Name->clear();
    if (TFrWithUrl0* Frame = ActiveFrame())
        Frame->Clear();
}

void TFCitomatic::B_ImportClick() {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasText())
        return;
    const QString Text = ToCrlf(Data->text());
    // The kind of the citation is known only after matching, so the records of all kinds are
    // handed over, indexed by TCiteKind.
    TValueRecords Values;
    for (int K = 0; K < CiteKindCount; ++K)
        Values[K] = FStore.RecCite(TCiteKind(K));
    const TImportResult R = ImportCitation(FStore.Templates(), FStore.Lang(), Text, Values);
    // Done before the test for a match, so a reference name is taken over even when no template
    // fits.
    if (R.HasName)
        E_Name->setText(R.RefName);
    if (!R.Matched)
        return;
    {
        // Switching to the kind's tab is not a tab change by the user.
        const QSignalBlocker Block(PageControl1);
        PageControl1->setCurrentIndex(R.Kind);
    }
    // R.Kind serves as tab index and as index into Frs, which relies on their common order.
    Frs[R.Kind]->SetRec();
    // A partial import is kept: the warning about what was not found comes after the frame has
    // been updated.
    if (!R.NotFound.isEmpty())
        MessWarningF(tr_("Not found:") + u"\r\n"_s + R.NotFoundText(), font(), true, true);
}

void TFCitomatic::B_WikiHelpClick() {
    // The cast to TCiteKind is valid only for the citation tabs, so other indexes leave early.
    const int Tab = PageControl1->currentIndex();
    if (Tab < 0 || Tab >= CiteKindCount)
        return;
    try {
        // The address is made of texts from the template and settings files:
        // it is opened only as a web address, never as a file or a program.
        OpenWebAddress(FStore.CurrentRec(TCiteKind(Tab)).Help());
    } catch (const ECitomat& E) {
        MessError(E.Message());
    }
}

void TFCitomatic::MI_F_EditTemplateClick() {
    FStore.EditTemplatesFN();
}

void TFCitomatic::MI_F_ConvertArticleClick() {
    // The dialog works on the same store as this window. exec returns only when it is closed, so
    // it can live on the stack.
    TFConvertArticle Dialog(FStore, this);
    Dialog.exec();
}

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DMArrRef.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "forms/EdiTAmp.h"
#include "model/ParamNames.h"
#include "model/TextActions.h"
#include "support/CitomatError.h"
#include "support/HlpIniFLoadSave.h"
#include "support/Messages.h"
#include "support/Shell.h"
#include "support/StrUtil0.h"
#include "support/Translate.h"
#include "support/WholeFile.h"

using namespace Qt::StringLiterals;

namespace {

// Loads the template vocabulary at start-up and ties it to the entry fields and the focused edit
// box. The constructor makes the actions, value records and control lists first, then fills FSet
// from the template file through an ini reader that it frees again. SetLang walks each kind's
// record and control list in parallel, so both must hold the same labels in the same order; the
// constructor does not call it, and controls registered after a call wait for the next one. The
// case and bracket actions share one path: find the focused box, read text and selection into a
// TEditState, transform it, write it back.
TDM_ArrRef* GInstance = nullptr;

// The ":/" prefix names a Qt resource inside the program, so this copy can be read even when the
// user's folder holds no template file.
const QString BuiltInTemplates = u":/data/Templates.ini"_s;

void AddLabels(TStringCtrlList& List, std::initializer_list<const char*> Labels) {
    for (const char* Lab : Labels)
        List.AddS(QString::fromLatin1(Lab));
}

// The focused edit box, or none when the focus is on anything else.
QWidget* FocusedEdit() {
    // Without any focus this is null; the casts then give null too, and the function ends in its
    // null return.
    QWidget* W = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(W) || qobject_cast<QPlainTextEdit*>(W) ||
        qobject_cast<QTextEdit*>(W))
        return W;
    return nullptr;
}

// W must be a box that FocusedEdit accepts: whatever is neither a QLineEdit nor a QPlainTextEdit
// is taken as a QTextEdit.
TEditState ReadEdit(QWidget* W) {
    TEditState S;
    if (auto* E = qobject_cast<QLineEdit*>(W)) {
        S.Text = E->text();
        // selectionStart() is -1 when nothing is selected, so the caret position stands in for an
        // empty selection.
        S.SelStart = E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
        S.SelLength = E->hasSelectedText() ? int(E->selectedText().size()) : 0;
        return S;
    }
    QTextCursor C = qobject_cast<QPlainTextEdit*>(W)
                        ? qobject_cast<QPlainTextEdit*>(W)->textCursor()
                        : qobject_cast<QTextEdit*>(W)->textCursor();
    S.Text = qobject_cast<QPlainTextEdit*>(W) ? qobject_cast<QPlainTextEdit*>(W)->toPlainText()
                                              : qobject_cast<QTextEdit*>(W)->toPlainText();
    // selectionStart() is the smaller end whichever way the user dragged: anchor 9 and caret 4
    // give start 4 and length 5.
    S.SelStart = C.selectionStart();
    S.SelLength = C.selectionEnd() - C.selectionStart();
    return S;
}

// Writes the whole text back as one edit the user can undo, which raises the
// box's change notifications as typing does, then selects again.
void WriteEdit(QWidget* W, const TEditState& S, bool Select) {
    if (auto* E = qobject_cast<QLineEdit*>(W)) {
        // Replacing a full selection keeps the undo history, which setText() would clear.
        E->selectAll();
        E->insert(S.Text);
        if (Select) {
            if (S.SelLength > 0)
                E->setSelection(S.SelStart, S.SelLength);
            else
                E->setCursorPosition(S.SelStart);
        }
        return;
    }
    auto* P = qobject_cast<QPlainTextEdit*>(W);
    auto* T = qobject_cast<QTextEdit*>(W);
    QTextCursor C = P ? P->textCursor() : T->textCursor();
    C.select(QTextCursor::Document);
    C.insertText(S.Text);
    if (Select) {
        // The first call drops the old anchor and the second extends from it: start 4 and length 3
        // select positions 4 to 7, while length 0 leaves a bare caret at 4.
        C.setPosition(S.SelStart);
        C.setPosition(S.SelStart + S.SelLength, QTextCursor::KeepAnchor);
    }
    // textCursor() returned a copy, so the caret and selection reach the box only when the cursor
    // is set back. With Select false the caret ends up behind the inserted text.
    if (P)
        P->setTextCursor(C);
    else
        T->setTextCursor(C);
}

// Action receives the whole text with its selection and returns the replacement for both. Without
// a focused edit box nothing happens.
void RunOnFocusedEdit(TEditState (*Action)(const TEditState&)) {
    if (QWidget* W = FocusedEdit())
        WriteEdit(W, Action(ReadEdit(W)), true);
}

} // namespace

// The number stored beside a label is the pointer itself. The list does not notice when a widget
// is destroyed, so a control must outlive its registration or be replaced by null first.
QWidget* TStringCtrlList::GetControl(int Index) const {
    return reinterpret_cast<QWidget*>(GetNum(Index));
}

void TStringCtrlList::SetControl(int Index, QWidget* C) {
    SetNum(Index, reinterpret_cast<qintptr>(C));
}

void TStringCtrlList::SetControl(const QString& Index, QWidget* C) {
    const int I = IndexOf(Index);
    if (I >= 0)
        SetControl(I, C);
}

// Base constructors run first, so derived labels follow the inherited ones: in the book list these
// seven take 0 to 6, location starts at 7, publisher at 10, and isbn is 14. A label added or moved
// here needs the same change in the record constructors of RecCite.cpp, because SetLang pairs the
// two by index.
TRecCtrls0::TRecCtrls0() {
    AddLabels(*this, {"coauthors", "url", "title", "date", "page", "pages", "doi"});
}
TRecCtrls::TRecCtrls() {
    AddLabels(*this, {"location", "year", "month"});
}
TRecCiteWebCtrls::TRecCiteWebCtrls() {
    AddLabels(*this, {"accessdate", "booktitle", "publisher", "editor", "quote"});
}
TRecCiteJBCtrls::TRecCiteJBCtrls() {
    AddLabels(*this, {"publisher", "volume"});
}
TRecCiteJournalCtrls::TRecCiteJournalCtrls() {
    AddLabels(*this, {"journal", "issue", "issn"});
}
TRecCiteBookCtrls::TRecCiteBookCtrls() {
    AddLabels(*this, {"edition", "chapter", "isbn"});
}
// Built directly on the seven common labels, so this list has no location, year or month and
// agency is at index 7.
TRecCiteNewCtrls::TRecCiteNewCtrls() {
    AddLabels(*this, {"agency", "publisher", "accessdate"});
}

TDM_ArrRef::TDM_ArrRef(QObject* Parent, const QString& TemplatesFile) : TModIniLS(Parent) {
    GInstance = this;
    CreateActions();
    WithRef = true;

    // Records and control lists are made before the early return below, so RecCite() and Ctrls()
    // have objects to give even when no template file is read.
    for (int K = 0; K < CiteKindCount; ++K)
        FRecs[K] = NewRecCite(TCiteKind(K));
    FCtrls[ckWeb] = std::make_unique<TRecCiteWebCtrls>();
    FCtrls[ckJournal] = std::make_unique<TRecCiteJournalCtrls>();
    FCtrls[ckBook] = std::make_unique<TRecCiteBookCtrls>();
    FCtrls[ckNews] = std::make_unique<TRecCiteNewCtrls>();
    if (!HasIniFLS())
        return; // another copy runs: nothing of the user's is read

    if (!TemplatesFile.isEmpty()) {
        FTemplatesFN = TemplatesFile;
        IniFLS().SetIniFileName(TemplatesFile);
    } else {
        IniFLS().SetIniFileNameDataPath(u"Templates"_s);
        FTemplatesFN = IniFLS().IniFileName();
        // Without a file of its own the user still gets the built-in vocabulary.
        if (!QFileInfo::exists(FTemplatesFN) && !WriteDefaultTemplates())
            IniFLS().SetIniFileName(BuiltInTemplates);
    }
    IniFLS().CreateIniFileR();
    // Held in a local because it is needed again after FreeIniFile().
    const QString LoadError = IniFLS().IniFile()->LoadError();
    if (!LoadError.isEmpty())
        MessError(LoadError);
    FSet.Load(*IniFLS().IniFile());
    IniFLS().FreeIniFile();
    // When a load error was already shown, an empty language list brings up no second box.
    if (FSet.LangCount() == 0 && LoadError.isEmpty())
        MessError(FormatS(tr_("The template file\r\n%s\r\nlists no languages"), {FTemplatesFN}));
}

// Only the registered store clears the pointer, so destroying an older one leaves a newer one
// reachable.
TDM_ArrRef::~TDM_ArrRef() {
    if (GInstance == this)
        GInstance = nullptr;
}

TDM_ArrRef* TDM_ArrRef::Instance() {
    return GInstance;
}

// A first start has no template file yet: the built-in one is written there, so
// that the user has a file to edit.
bool TDM_ArrRef::WriteDefaultTemplates() {
    const QString Dir = QFileInfo(FTemplatesFN).absolutePath();
    if (!QFileInfo::exists(Dir) && !CreateDirMess(Dir))
        return false;
    QByteArray Bytes;
    // An empty Reason means success, so the write is tried only after a good read, and the message
    // carries the reason of the step that failed.
    QString Reason = ReadWholeFile(BuiltInTemplates, Bytes);
    if (Reason.isEmpty())
        Reason = WriteWholeFile(FTemplatesFN, Bytes);
    if (Reason.isEmpty())
        return true;
    MessError(FormatS(tr_("Cannot write file %s: %s"), {FTemplatesFN, Reason}));
    return false;
}

void TDM_ArrRef::SetLang(int V) {
    FLang = V;
    for (TCiteKind Kind : {ckBook, ckJournal, ckWeb, ckNews}) {
        const TRecCite0& Rec = FSet.Rec(Kind, V);
        const TStringCtrlList& List = *FCtrls[Kind];
        for (int I = 0; I < List.Count() && I < Rec.SL_Val().size(); ++I) {
            QWidget* C = List.GetControl(I);
            if (!C)
                continue;
            // A field is offered only when its value would be written: an entry
            // such as ";month" keeps the parameter importable, not writable.
            const bool Enabled = !WrittenName(Rec.SL_Val().at(I)).isEmpty();
            C->setEnabled(Enabled);
            if (auto* E = qobject_cast<QLineEdit*>(C))
                SetEditBackground(E, Enabled ? WindowColor() : ButtonFaceColor());
        }
    }
}

void TDM_ArrRef::EditTemplatesFN() {
    // FTemplatesFN keeps the user's path even when the built-in resource was loaded in its place,
    // so a file that could not be created is reported here instead of being handed to the desktop.
    if (!QFileInfo(FTemplatesFN).isFile()) {
        MessError(FormatS(tr_("The file %s does not exist"), {FTemplatesFN}));
        return;
    }
    ShellOpen(FTemplatesFN);
}

void TDM_ArrRef::CreateActions() {
    struct TDef {
        // Address of the member pointer, through which the loop below stores the new action.
        QAction** Slot;
        const char* Name;
        const char* Icon;
        const char* Caption;
        const char* Remark;
        void (TDM_ArrRef::*Handler)();
    };
    const TDef Defs[] = {
        {&A_Paste, "A_Paste", "paste", N_("Paste the clipboard text"),
         N_("(putting in a single paragraph if needed)"), &TDM_ArrRef::A_PasteExecute},
        {&A_ChangeCase, "A_ChangeCase", "changecase", N_("Interchange letter case"),
         N_("(all or just the selected text)"), &TDM_ArrRef::A_ChangeCaseExecute},
        {&A_LoCase, "A_LoCase", "locase", N_("Changes to lowercase"),
         N_("(all or just the selected text)"), &TDM_ArrRef::A_LoCaseExecute},
        {&A_ProperCase, "A_ProperCase", "propercase",
         N_("Changes the first letters of the words capitalized"),
         N_("(all or just the selected text)"), &TDM_ArrRef::A_ProperCaseExecute},
        {&A_WriteDSquareBrackets, "A_WriteDSquareBrackets", "brackets",
         N_("Write square brackets for internal link"), N_("(all or just the selected text)"),
         &TDM_ArrRef::A_WriteDSquareBracketsExecute},
    };
    for (const TDef& D : Defs) {
        // The store is the parent and deletes the actions with itself.
        auto* A = new QAction(this);
        A->setObjectName(QString::fromLatin1(D.Name));
        A->setIcon(QIcon(u":/icons/"_s + QString::fromLatin1(D.Icon) + u".svg"_s));
        A->setText(tr_(D.Caption));
        A->setToolTip(tr_(D.Caption) + u'\n' + tr_(D.Remark));
        connect(A, &QAction::triggered, this, D.Handler);
        *D.Slot = A;
    }
}

void TDM_ArrRef::A_PasteExecute() {
    QWidget* W = FocusedEdit();
    if (!W)
        return;
    const QString Clip = QGuiApplication::clipboard()->text();
    // The selection fields stay unset because WriteEdit is told not to select. The clipboard text
    // replaces the whole content of the box, not just the selected part.
    TEditState S;
    S.Text = PasteAsOneParagraph(ToCrlf(Clip));
    WriteEdit(W, S, false);
}

// This slot and the three after it differ only in the function they pass. A further action of this
// sort needs such a function, a slot, a QAction member and a row in Defs.
void TDM_ArrRef::A_ChangeCaseExecute() {
    RunOnFocusedEdit(ChangeCaseAction);
}
void TDM_ArrRef::A_LoCaseExecute() {
    RunOnFocusedEdit(LoCaseAction);
}
void TDM_ArrRef::A_ProperCaseExecute() {
    RunOnFocusedEdit(ProperCaseAction);
}
void TDM_ArrRef::A_WriteDSquareBracketsExecute() {
    RunOnFocusedEdit(WriteDSquareBracketsAction);
}

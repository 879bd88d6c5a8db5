// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TemplateStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "citation/ParamNames.h"
#include "citation/TemplateUpgrade.h"
#include "files/AppFolders.h"
#include "files/SettingsFile.h"
#include "files/WholeFile.h"
#include "text/TextActions.h"
#include "text/TextUtil.h"
#include "widgets/DesktopOpen.h"
#include "widgets/PaletteIcon.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

TemplateStore* GInstance = nullptr;

const QString BuiltInTemplates = u":/data/Templates.ini"_s;

// The focused edit box, or none when the focus is on anything else.
QWidget* FocusedEdit() {
    QWidget* W = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(W) || qobject_cast<QPlainTextEdit*>(W) ||
        qobject_cast<QTextEdit*>(W))
        return W;
    return nullptr;
}

EditState ReadEdit(QWidget* W) {
    EditState S;
    if (auto* E = qobject_cast<QLineEdit*>(W)) {
        S.Text = E->text();
        S.SelStart = E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
        S.SelLength = E->hasSelectedText() ? int(E->selectedText().size()) : 0;
        return S;
    }
    QTextCursor C = qobject_cast<QPlainTextEdit*>(W)
                        ? qobject_cast<QPlainTextEdit*>(W)->textCursor()
                        : qobject_cast<QTextEdit*>(W)->textCursor();
    S.Text = qobject_cast<QPlainTextEdit*>(W) ? qobject_cast<QPlainTextEdit*>(W)->toPlainText()
                                              : qobject_cast<QTextEdit*>(W)->toPlainText();
    S.SelStart = C.selectionStart();
    S.SelLength = C.selectionEnd() - C.selectionStart();
    return S;
}

// Writes the whole text back as one edit the user can undo, which raises the
// box's change notifications as typing does, then selects again.
void WriteEdit(QWidget* W, const EditState& S, bool Select) {
    if (auto* E = qobject_cast<QLineEdit*>(W)) {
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
        C.setPosition(S.SelStart);
        C.setPosition(S.SelStart + S.SelLength, QTextCursor::KeepAnchor);
    }
    if (P)
        P->setTextCursor(C);
    else
        T->setTextCursor(C);
}

void RunOnFocusedEdit(EditState (*Action)(const EditState&)) {
    if (QWidget* W = FocusedEdit())
        WriteEdit(W, Action(ReadEdit(W)), true);
}

} // namespace

TemplateStore::TemplateStore(QObject* Parent, const QString& TemplatesFile)
    : SettingsModule(Parent) {
    GInstance = this;
    CreateActions();
    WithRef = true;

    for (int K = 0; K < FormKindCount; ++K)
        FRecs[K] = NewRecord(CiteKind(K));
    for (int K = 0; K < FormKindCount; ++K)
        FCtrls[K] = std::make_unique<FieldControls>(FRecs[K]->Labels());
    if (!HasSettings())
        return; // another copy runs: nothing of the user's is read

    if (!TemplatesFile.isEmpty()) {
        FTemplatesFile = TemplatesFile;
        Settings().SetIniFileName(TemplatesFile);
    } else {
        Settings().SetIniFileNameDataPath(u"Templates"_s);
        FTemplatesFile = Settings().IniFileName();
        // Without a file of its own the user still gets the built-in vocabulary.
        if (!QFileInfo::exists(FTemplatesFile) && !WriteDefaultTemplates())
            Settings().SetIniFileName(BuiltInTemplates);
        else
            UpgradeUserTemplates();
    }
    Settings().OpenIniFile();
    const QString LoadError = Settings().IniFile()->LoadError();
    if (!LoadError.isEmpty())
        MessError(LoadError);
    FSet.Load(*Settings().IniFile());
    Settings().CloseIniFile();
    if (FSet.LangCount() == 0 && LoadError.isEmpty())
        MessError(FormatS(tr_("The template file\r\n%s\r\nlists no languages"), {FTemplatesFile}));
}

TemplateStore::~TemplateStore() {
    if (GInstance == this)
        GInstance = nullptr;
}

TemplateStore* TemplateStore::Instance() {
    return GInstance;
}

// A template file that an earlier version wrote gains what the built-in file
// has added since; the user's own edits stay. A file that cannot be rewritten
// is read as it is.
void TemplateStore::UpgradeUserTemplates() {
    const UpgradedFile File = UpgradeTemplateFile(FTemplatesFile, BuiltInTemplates);
    if (!File.Error.isEmpty() || !File.Changed)
        return; // the loader reports a file it cannot read
    const QString Reason = WriteUpgradedFile(FTemplatesFile, File);
    if (!Reason.isEmpty())
        MessError(FormatS(tr_("Cannot write file %s: %s"), {FTemplatesFile, Reason}));
}

// A first start has no template file yet: the built-in one is written there, so
// that the user has a file to edit.
bool TemplateStore::WriteDefaultTemplates() {
    const QString Dir = QFileInfo(FTemplatesFile).absolutePath();
    if (!QFileInfo::exists(Dir) && !CreateDirMess(Dir))
        return false;
    QByteArray Bytes;
    QString Reason = ReadWholeFile(BuiltInTemplates, Bytes);
    if (Reason.isEmpty())
        Reason = WriteWholeFile(FTemplatesFile, Bytes);
    if (Reason.isEmpty())
        return true;
    MessError(FormatS(tr_("Cannot write file %s: %s"), {FTemplatesFile, Reason}));
    return false;
}

void TemplateStore::SetLang(int V) {
    FLang = V;
    for (CiteKind Kind : {ckBook, ckJournal, ckWeb, ckNews})
        EnableFields(Kind);
    emit LangChanged();
}

void TemplateStore::EnableFields(CiteKind Kind) {
    const CitationRecord& Rec = FSet.Rec(Kind, FLang);
    const FieldControls& List = *FCtrls[Kind];
    for (int I = 0; I < List.Count() && I < Rec.Values().size(); ++I) {
        QWidget* C = List.Control(I);
        if (!C)
            continue; // the page of the kind is not built yet
        // A field is offered only when its value would be written: an entry
        // such as ";month" keeps the parameter importable, not writable.
        const bool Enabled =
            !WrittenName(Rec.Values().at(I)).isEmpty() && Rec.Writes(List.Label(I));
        C->setEnabled(Enabled);
        // A required box keeps its mark while it is empty.
        if (auto* R = qobject_cast<RequiredLineEdit*>(C))
            R->ValidNoMess();
        else if (auto* E = qobject_cast<QLineEdit*>(C))
            SetEditBackground(E, Enabled ? WindowColor() : ButtonFaceColor());
    }
}

void TemplateStore::EditTemplatesFile() {
    if (!QFileInfo(FTemplatesFile).isFile()) {
        MessError(FormatS(tr_("The file %s does not exist"), {FTemplatesFile}));
        return;
    }
    if (!ShellOpen(FTemplatesFile))
        MessWarning(FormatS(tr_("The desktop has no program to open %s"), {FTemplatesFile}));
}

void TemplateStore::CreateActions() {
    struct FieldDef {
        QAction** Slot;
        const char* Name;
        const char* Icon;
        const char* Caption;
        const char* Remark;
        void (TemplateStore::*Handler)();
    };
    const FieldDef Defs[] = {
        {&A_Paste, "A_Paste", "paste", N_("Paste the clipboard text"),
         N_("(putting in a single paragraph if needed)"), &TemplateStore::pasteAsOneParagraph},
        {&A_ChangeCase, "A_ChangeCase", "changecase", N_("Interchange letter case"),
         N_("(all or just the selected text)"), &TemplateStore::changeCase},
        {&A_LoCase, "A_LoCase", "locase", N_("Changes to lowercase"),
         N_("(all or just the selected text)"), &TemplateStore::lowerCase},
        {&A_ProperCase, "A_ProperCase", "propercase",
         N_("Changes the first letters of the words capitalized"),
         N_("(all or just the selected text)"), &TemplateStore::properCase},
        {&A_WriteDSquareBrackets, "A_WriteDSquareBrackets", "brackets",
         N_("Write square brackets for internal link"), N_("(all or just the selected text)"),
         &TemplateStore::wrapInLinkBrackets},
    };
    for (const FieldDef& D : Defs) {
        auto* A = new QAction(this);
        A->setObjectName(QString::fromLatin1(D.Name));
        A->setIcon(PaletteIcon(QString::fromLatin1(D.Icon)));
        A->setText(tr_(D.Caption));
        A->setToolTip(tr_(D.Caption) + u'\n' + tr_(D.Remark));
        connect(A, &QAction::triggered, this, D.Handler);
        *D.Slot = A;
    }
}

void TemplateStore::pasteAsOneParagraph() {
    QWidget* W = FocusedEdit();
    if (!W)
        return;
    const QString Clip = QGuiApplication::clipboard()->text();
    EditState S;
    S.Text = PasteAsOneParagraph(ToCrlf(Clip));
    WriteEdit(W, S, false);
}

void TemplateStore::changeCase() {
    RunOnFocusedEdit(ChangeCaseAction);
}
void TemplateStore::lowerCase() {
    RunOnFocusedEdit(LoCaseAction);
}
void TemplateStore::properCase() {
    RunOnFocusedEdit(ProperCaseAction);
}
void TemplateStore::wrapInLinkBrackets() {
    RunOnFocusedEdit(WriteDSquareBracketsAction);
}

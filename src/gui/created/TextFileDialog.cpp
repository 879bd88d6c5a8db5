// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "created/TextFileDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/MessageSink.h"
#include "base/Translation.h"
#include "files/WholeFile.h"

using namespace Qt::StringLiterals;

// Obtains a file name from either a replacement function or a modal QFileDialog, both feeding one
// local result that reaches FileName only when it is not empty; the replacement sits in a
// function-local static, built on first use and shared by all instances.
TextFileDialog::ChooserFn& Chooser() {
    static TextFileDialog::ChooserFn C;
    return C;
}

bool TextFileDialog::Execute(QWidget* Parent) {
    QString Chosen;
    if (Chooser()) {
        // The chooser's answer is taken as it stands: DefaultExt is not passed to it, so no
        // extension is added on this path.
        Chosen = Chooser()(FKind, FileName);
    } else {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(FKind == dkSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets a save name a file that does not exist yet; ExistingFile does not.
        Dialog.setFileMode(FKind == dkSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        Dialog.setDefaultSuffix(DefaultExt);
        if (!FileName.isEmpty()) {
            const QFileInfo Preset(FileName);
            // A relative preset is resolved against the process's current directory here.
            Dialog.setDirectory(Preset.absolutePath());
            Dialog.selectFile(Preset.fileName());
        }
        if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
            Chosen = Dialog.selectedFiles().constFirst();
    }
    // Cancelling leaves Chosen empty, so the caller's current file name survives.
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen;
    return true;
}

void TextFileDialog::SetChooser(ChooserFn C) {
    Chooser() = std::move(C);
}

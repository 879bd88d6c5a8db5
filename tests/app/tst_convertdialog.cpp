// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The article converter dialog as a user works it: paste, convert, copy, save.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/ConvertDialog.h"
#include "created/xFEdiMemoS.h"
#include "model/DMArrRef.h"
#include "support/Messages.h"

using namespace Qt::StringLiterals;

namespace {

// Two web citations, one on each line. They differ in the editor field, which decides whether a
// citation converts without loss.
const QString Article =
    u"'''Paris''' is a city.<ref>{{cite web |url=http://a.org |title=A }}</ref>\n"
    u"More.<ref>{{cite web |url=http://b.org |title=B |editor=Ed }}</ref>\n"_s;

} // namespace

class Tst_convertdialog : public QObject {
    Q_OBJECT

private slots:
    void pasteConvertCopySave();
    void lossyConvertsAnyway();
};

void Tst_convertdialog::pasteConvertCopySave() {
    // Declared before the dialog so that it outlives it and records messages for the check at the
    // end.
    TRecordingMessageSink Messages;
    TDM_ArrRef Store(nullptr, u":/data/Templates.ini"_s);
    Store.SetLang(3); // French
    TFConvertArticle Dialog(Store);
    Dialog.show();
    // Focus and key events need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    QCOMPARE(Dialog.CB_Target->currentText(), u"Français"_s);
    QVERIFY(!Dialog.B_Copy->isEnabled());

    QGuiApplication::clipboard()->setText(Article);
    Dialog.M_Source->setFocus();
    // Pastes with the keyboard, so the text takes the same way into the box as a user's paste.
    QTest::keyClick(Dialog.M_Source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Dialog.M_Source->toPlainText(), Article);
    QTest::mouseClick(Dialog.B_Convert, Qt::LeftButton);

    const QString Result = Dialog.M_Result->toPlainText();
    QVERIFY2(Result.startsWith(u"'''Paris''' is a city.<ref>{{Lien web |url=http://a.org "
                               u"|titre=A }}</ref>\n"_s),
             qPrintable(Result));
    // Lien web has no editor: that citation stays as it was.
    QVERIFY(Result.contains(u"{{cite web |url=http://b.org |title=B |editor=Ed }}"_s));
    QVERIFY(Dialog.L_Summary->text().contains(u"converted: 1, kept: 1"_s));
    QVERIFY(Dialog.M_Report->toPlainText().contains(u"Line 2"_s));
    QVERIFY(Dialog.M_Report->toPlainText().contains(u"editor"_s));

    QTest::mouseClick(Dialog.B_Copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), Result);

    QTemporaryDir Dir;
    const QString Target = Dir.filePath(u"Paris-fr.txt"_s);
    // Stands in for the file dialog, which would wait for a user. It holds Target by reference, so
    // it is taken out again right after the save.
    TTextFileDialog::SetChooser([&](TTextFileDialog::TKind, const QString&) { return Target; });
    QVERIFY(Dialog.B_SaveAsClick());
    TTextFileDialog::SetChooser({});
    QFile Saved(Target);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    // The file is read without newline translation, so the line ends on disk must equal those in
    // the result box.
    QCOMPARE(QString::fromUtf8(Saved.readAll()), Result);

    // A changed article makes the result stale.
    Dialog.M_Source->appendPlainText(u"x"_s);
    QVERIFY(!Dialog.B_SaveAs->isEnabled());
    QVERIFY(Messages.Entries.isEmpty());
}

void Tst_convertdialog::lossyConvertsAnyway() {
    TRecordingMessageSink Messages;
    TDM_ArrRef Store(nullptr, u":/data/Templates.ini"_s);
    TFConvertArticle Dialog(Store);
    Dialog.CB_Target->setCurrentIndex(3);
    Dialog.CB_Lossy->setChecked(true);
    Dialog.M_Source->setPlainText(Article);
    // Calls the handler directly and uses its return value, so this test needs no visible window.
    QVERIFY(Dialog.B_ConvertClick());
    // Both citations are converted now. The second loses its editor, which makes the lossy count
    // 1, and the report still names the dropped field.
    QVERIFY(!Dialog.M_Result->toPlainText().contains(u"cite web"_s));
    QVERIFY(Dialog.L_Summary->text().contains(u"lossy: 1"_s));
    QVERIFY(Dialog.M_Report->toPlainText().contains(u"editor"_s));
}

QTEST_MAIN(Tst_convertdialog)
#include "tst_convertdialog.moc"

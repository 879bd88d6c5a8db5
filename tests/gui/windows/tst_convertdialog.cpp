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

#include "base/MessageSink.h"
#include "created/CreatedPage.h"
#include "store/TemplateStore.h"
#include "support/RecordingMessageSink.h"
#include "windows/ConvertDialog.h"

using namespace Qt::StringLiterals;

namespace {

const QString Article =
    u"'''Paris''' is a city.<ref>{{cite web |url=http://a.org |title=A }}</ref>\n"
    u"More.<ref>{{cite web |url=http://b.org |title=B |editor=Ed }}</ref>\n"_s;

} // namespace

class TestConvertdialog : public QObject {
    Q_OBJECT

private slots:
    void pasteConvertCopySave();
    void lossyConvertsAnyway();
};

void TestConvertdialog::pasteConvertCopySave() {
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    Store.SetLang(3); // French
    ConvertDialog Dialog(Store);
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    QCOMPARE(Dialog.CB_Target->currentText(), u"Français"_s);
    QVERIFY(!Dialog.B_Copy->isEnabled());

    QGuiApplication::clipboard()->setText(Article);
    Dialog.M_Source->setFocus();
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
    TextFileDialog::SetChooser([&](TextFileDialog::DialogKind, const QString&) { return Target; });
    QVERIFY(Dialog.saveResultAs());
    TextFileDialog::SetChooser({});
    QFile Saved(Target);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(Saved.readAll()), Result);

    // A changed article makes the result stale.
    Dialog.M_Source->appendPlainText(u"x"_s);
    QVERIFY(!Dialog.B_SaveAs->isEnabled());
    QVERIFY(Messages.Entries.isEmpty());
}

void TestConvertdialog::lossyConvertsAnyway() {
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    ConvertDialog Dialog(Store);
    Dialog.CB_Target->setCurrentIndex(3);
    Dialog.CB_Lossy->setChecked(true);
    Dialog.M_Source->setPlainText(Article);
    QVERIFY(Dialog.convert());
    QVERIFY(!Dialog.M_Result->toPlainText().contains(u"cite web"_s));
    QVERIFY(Dialog.L_Summary->text().contains(u"lossy: 1"_s));
    QVERIFY(Dialog.M_Report->toPlainText().contains(u"editor"_s));
}

QTEST_MAIN(TestConvertdialog)
#include "tst_convertdialog.moc"

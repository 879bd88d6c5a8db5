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
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "TestConfig.h"
#include "base/MessageSink.h"
#include "convert/ArticleConversion.h"
#include "created/CreatedPage.h"
#include "store/TemplateStore.h"
#include "support/RecordingMessageSink.h"
#include "windows/ConvertDialog.h"

using namespace Qt::StringLiterals;

namespace {

const QString Article =
    u"'''Paris''' is a city.<ref>{{cite web |url=http://a.org |title=A }}</ref>\n"
    u"More.<ref>{{cite web |url=http://b.org |title=B |editor=Ed <!-- ed. --> }}</ref>\n"_s;

// A citation that converts to French; its title holds a no-break space.
const QString Cite = u"{{cite web |url=https://example.org |title=A\u00A0B}}"_s;

// What the command-line tool makes of Input, converted to French: the output
// the dialog has to match byte for byte.
QByteArray CliConvert(const QTemporaryDir& Dir, const QByteArray& Input) {
    const QString In = Dir.filePath(u"cli-in.wiki"_s);
    const QString Out = Dir.filePath(u"cli-out.wiki"_s);
    QFile F(In);
    if (!F.open(QIODevice::WriteOnly) || F.write(Input) != Input.size())
        return {};
    F.close();
    QProcess Cli;
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"convert"_s, u"--to"_s,
               u"fr"_s, u"-o"_s, Out, In});
    if (!Cli.waitForFinished(30000) || Cli.exitStatus() != QProcess::NormalExit ||
        Cli.exitCode() != 0)
        return {};
    QFile R(Out);
    return R.open(QIODevice::ReadOnly) ? R.readAll() : QByteArray();
}

// The line ends and no-break spaces of a UTF-8 text, in order, one letter each.
QByteArray Marks(QByteArrayView Utf8) {
    QByteArray Out;
    for (qsizetype I = 0; I < Utf8.size(); ++I) {
        if (Utf8.sliced(I).startsWith("\r\n")) {
            Out += 'W';
            ++I;
        } else if (Utf8[I] == '\n') {
            Out += 'N';
        } else if (Utf8[I] == '\r') {
            Out += 'R';
        } else if (Utf8.sliced(I).startsWith("\u00A0")) {
            Out += '_';
            ++I;
        }
    }
    return Out;
}

QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The dialog of a French store, its files chosen in Dir.
struct FrenchDialog {
    RecordingMessageSink Messages;
    TemplateStore Store{nullptr, u":/data/Templates.ini"_s};
    std::unique_ptr<ConvertDialog> Dialog;

    explicit FrenchDialog(const QTemporaryDir& Dir) {
        Store.SetLang(3);
        Dialog = std::make_unique<ConvertDialog>(Store);
        const QString In = Dir.filePath(u"in.wiki"_s);
        const QString Out = Dir.filePath(u"out.wiki"_s);
        TextFileDialog::SetChooser([In, Out](TextFileDialog::DialogKind Kind, const QString&) {
            return Kind == TextFileDialog::dkOpen ? In : Out;
        });
    }
    ~FrenchDialog() { TextFileDialog::SetChooser({}); }
};

} // namespace

class TestConvertdialog : public QObject {
    Q_OBJECT

private slots:
    void pasteConvertCopySave();
    void lossyConvertsAnyway();
    void openedFileKeepsEveryCharacter_data();
    void openedFileKeepsEveryCharacter();
    void pastedTextKeepsEveryCharacter_data();
    void pastedTextKeepsEveryCharacter();
    void editKeepsTheArticlesLineEnd();
    void cancelEndsALargeConversion();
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
    QVERIFY(Result.contains(u"{{cite web |url=http://b.org |title=B |editor=Ed <!-- ed. --> }}"_s));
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

void TestConvertdialog::openedFileKeepsEveryCharacter_data() {
    QTest::addColumn<QByteArray>("input");
    const auto Row = [](const char* Name, const QString& Text) {
        QTest::newRow(Name) << Text.toUtf8();
    };
    Row("no-break space", u"Paris\u00A0is a city.<ref>"_s + Cite + u"</ref>\u00A0p.\u00A05\n"_s);
    Row("CR LF", u"Paris.\r\n\r\n<ref>"_s + Cite + u"</ref>\r\nEnd.\r\n"_s);
    Row("lone LF", u"Paris.\n\n<ref>"_s + Cite + u"</ref>\nEnd.\n"_s);
    Row("lone CR", u"Paris.\r\r<ref>"_s + Cite + u"</ref>\rEnd.\r"_s);
    Row("mixed", u"Paris.\r\n<ref>"_s + Cite + u"</ref>\nA\rB\r\n\n\rEnd."_s);
}

// Open, convert, save and copy give what the command line gives: every line end
// and no-break space outside the rewritten call stays where it was.
void TestConvertdialog::openedFileKeepsEveryCharacter() {
    QFETCH(QByteArray, input);
    QTemporaryDir Dir;
    QFile In(Dir.filePath(u"in.wiki"_s));
    QVERIFY(In.open(QIODevice::WriteOnly));
    QCOMPARE(In.write(input), input.size());
    In.close();
    const QByteArray Expected = CliConvert(Dir, input);
    QVERIFY(Expected.contains(u"{{Lien web |url=https://example.org |titre=A\u00A0B}}"_s.toUtf8()));
    QCOMPARE(Marks(Expected), Marks(input));

    FrenchDialog F(Dir);
    ConvertDialog& Dialog = *F.Dialog;
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    QTest::mouseClick(Dialog.B_OpenFile, Qt::LeftButton);
    QTest::mouseClick(Dialog.B_Convert, Qt::LeftButton);
    QVERIFY(Dialog.L_Summary->text().contains(u"converted: 1"_s));
    QVERIFY(Dialog.saveResultAs());
    QCOMPARE(ReadFile(Dir.filePath(u"out.wiki"_s)), Expected);
    QTest::mouseClick(Dialog.B_Copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(Expected));
    QVERIFY(F.Messages.Entries.isEmpty());
}

void TestConvertdialog::pastedTextKeepsEveryCharacter_data() {
    openedFileKeepsEveryCharacter_data();
}

// A paste into the box, whole or in two parts, keeps its text as exactly as a
// file.
void TestConvertdialog::pastedTextKeepsEveryCharacter() {
    QFETCH(QByteArray, input);
    QTemporaryDir Dir;
    const QByteArray Expected = CliConvert(Dir, input);
    QVERIFY(!Expected.isEmpty());
    const QString Text = QString::fromUtf8(input);
    const qsizetype Half = Text.indexOf(u"<ref>"_s);

    FrenchDialog F(Dir);
    ConvertDialog& Dialog = *F.Dialog;
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    Dialog.M_Source->setFocus();
    for (const QString& Part : {Text.mid(Half), Text.left(Half)}) {
        QGuiApplication::clipboard()->setText(Part);
        QTest::keyClick(Dialog.M_Source, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(Dialog.M_Source, Qt::Key_Home, Qt::ControlModifier);
    }
    QVERIFY(Dialog.convert());
    QVERIFY(Dialog.saveResultAs());
    QCOMPARE(ReadFile(Dir.filePath(u"out.wiki"_s)), Expected);
}

// A line typed into an opened article ends like the article's lines.
void TestConvertdialog::editKeepsTheArticlesLineEnd() {
    const QByteArray Input = (u"Paris.\r\n<ref>"_s + Cite + u"</ref>\r\nEnd.\r\n"_s).toUtf8();
    QTemporaryDir Dir;
    QFile In(Dir.filePath(u"in.wiki"_s));
    QVERIFY(In.open(QIODevice::WriteOnly));
    QCOMPARE(In.write(Input), Input.size());
    In.close();

    FrenchDialog F(Dir);
    ConvertDialog& Dialog = *F.Dialog;
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    Dialog.openArticle();
    Dialog.M_Source->setFocus();
    QTest::keyClick(Dialog.M_Source, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Dialog.M_Source, u"Fin.\u00A0x"_s);
    QTest::keyClick(Dialog.M_Source, Qt::Key_Return);
    QVERIFY(Dialog.convert());
    QVERIFY(Dialog.saveResultAs());
    QCOMPARE(ReadFile(Dir.filePath(u"out.wiki"_s)),
             CliConvert(Dir, Input + u"Fin.\u00A0x\r\n"_s.toUtf8()));
}

// An article that is one huge citation (thousands nested in it): Cancel is
// heard while that citation converts, and the conversion ends with nothing,
// long before it would have finished (it takes seconds; the cancel comes
// within the first turns of the event loop).
void TestConvertdialog::cancelEndsALargeConversion() {
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, QStringLiteral(CITOMAT_TEMPLATES_FILE));
    const int Nested = 100000;
    const QString Text =
        u"{{cite web|title="_s.repeated(Nested) + u"x"_s + u"}}"_s.repeated(Nested);

    ConvertDialog Dialog(Store);
    Dialog.CB_Target->setCurrentIndex(3);
    Dialog.M_Source->SetArticle(Text);
    Dialog.show();
    bool Cancelled = false;
    QTimer Poll;
    connect(&Poll, &QTimer::timeout, &Dialog, [&] {
        // The progress box exists from the start, shown or not yet.
        auto* Progress = Dialog.findChild<QProgressDialog*>();
        if (Cancelled || !Progress)
            return;
        const auto Buttons = Progress->findChildren<QPushButton*>();
        QCOMPARE(Buttons.size(), 1);
        Cancelled = true;
        Buttons.first()->click(); // as the user's click does, shown or not yet
    });
    Poll.start(1);
    QVERIFY(!Dialog.convert());
    QVERIFY(Cancelled);
    QVERIFY(Dialog.M_Result->toPlainText().isEmpty());
    QVERIFY(!Dialog.B_Copy->isEnabled());
    QVERIFY(Messages.Entries.isEmpty());
}

QTEST_MAIN(TestConvertdialog)
#include "tst_convertdialog.moc"

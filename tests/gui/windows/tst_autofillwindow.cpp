// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's autofill box end to end: the real command-line tool fetches
// from a local server that replays recorded answers of the services.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "TestConfig.h"
#include "citation/TemplateSet.h"
#include "created/CreatedPage.h"
#include "frames/WebFrame.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "support/FakePlatform.h"
#include "support/RecordingMessageSink.h"
#include "support/ReplayServer.h"
#include "widgets/AutofillBar.h"
#include "widgets/RequiredLineEdit.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

// Every service at Base, for the tool the window starts.
void PointServicesAt(const QString& Base) {
    for (const char* Name : {"CITOMAT_DOI_RESOLVER", "CITOMAT_CROSSREF_API",
                             "CITOMAT_OPENLIBRARY_API", "CITOMAT_EUTILS_API"})
        qputenv(Name, Base.toUtf8());
}

// An address where nothing answers: a port that was free a moment ago.
QString ClosedAddress() {
    QTcpServer Probe;
    Probe.listen(QHostAddress::LocalHost);
    return u"http://127.0.0.1:"_s + QString::number(Probe.serverPort());
}

QString Fixture(const QString& Name) {
    return QStringLiteral(CITOMAT_TEST_DATA_DIR "/autofill/") + Name;
}

// How long the tool may take: it starts, asks the local server and answers.
constexpr int LookupMs = 30000;

} // namespace

class TestAutofillWindow : public QObject {
    Q_OBJECT

private slots:
    void fillsThePageOfTheKind_data();
    void fillsThePageOfTheKind();
    void failuresAreSaidUnderTheBox_data();
    void failuresAreSaidUnderTheBox();
    void cancelAnswersAtOnce();
    void returnInTheBoxFills();
};

void TestAutofillWindow::fillsThePageOfTheKind_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QByteArray>("path");   // where the server answers
    QTest::addColumn<QString>("fixture");   // with this recorded answer
    QTest::addColumn<QString>("typed");     // what the user types; %1 is the server
    QTest::addColumn<int>("tab");           // the page that is filled
    QTest::addColumn<QStringList>("boxes"); // label=value of boxes filled and marked

    const struct {
        const char* Name;
        QByteArray Path;
        QString File;
        QString Typed;
        int Tab;
        QStringList En; // boxes in English
        QStringList Fr; // the same boxes in French, dates as that edition writes them
    } Kinds[] = {
        {"journal from a DOI",
         "/10.1126/science.169.3946.635",
         u"doi/csl_10.1126-science.169.3946.635.json"_s,
         u"https://doi.org/10.1126/science.169.3946.635"_s,
         1,
         {u"title=The Structure of Ordinary Water"_s, u"journal=Science"_s, u"volume=169"_s,
          u"date=14 August 1970"_s},
         {u"title=The Structure of Ordinary Water"_s, u"journal=Science"_s, u"volume=169"_s,
          u"date=14 août 1970"_s}},
        {"book from an ISBN",
         "/api/books?bibkeys=ISBN:9780316030571&format=json&jscmd=data",
         u"isbn/openlibrary_api-books_jscmd-data_9780316030571.reformatted.json"_s,
         u"978-0-316-03057-1"_s,
         2,
         {u"title=Use of Weapons"_s, u"publisher=Orbit"_s},
         {u"title=Use of Weapons"_s, u"publisher=Orbit"_s}},
        {"web page",
         "/awk-driven-iot.html",
         u"html/title_anisse.astier.eu_awk-driven-iot.html"_s,
         u"%1/awk-driven-iot.html"_s,
         0,
         {u"title=awk driven IoT"_s},
         {u"title=awk driven IoT"_s}},
        {"news article",
         "/features/2017/06/youtube-changed-my-life-a-pair-of-original-videostars-ponder-a-life-"
         "lived-online/",
         u"html/ld_arstechnica.com_youtube-changed-my-life.html"_s,
         u"%1/features/2017/06/youtube-changed-my-life-a-pair-of-original-videostars-ponder-a-"
         "life-lived-online/"_s,
         3,
         {u"title=More than a decade later, how do original YouTube stars feel about the site?"_s},
         {u"title=More than a decade later, how do original YouTube stars feel about the site?"_s}},
    };
    for (const auto& K : Kinds)
        for (const char* Lang : {"en", "fr"})
            QTest::addRow("%s, %s", K.Name, Lang)
                << QString::fromLatin1(Lang) << K.Path << K.File << K.Typed << K.Tab
                << (qstrcmp(Lang, "en") == 0 ? K.En : K.Fr);
}

void TestAutofillWindow::fillsThePageOfTheKind() {
    QFETCH(QString, lang);
    QFETCH(QByteArray, path);
    QFETCH(QString, fixture);
    QFETCH(QString, typed);
    QFETCH(int, tab);
    QFETCH(QStringList, boxes);
    TempUser User;
    RecordingMessageSink Messages;
    ReplayServer Server;
    Server.ServeFile(path, Fixture(fixture));
    PointServicesAt(Server.Base());
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Window.CB_Language->setCurrentIndex(Store.Templates().IndexOfCode(lang));
    Window.selectLanguage();
    Window.E_Name->setText(u"earlier"_s);

    AutofillBar* Bar = Window.P_Autofill;
    Bar->E_Autofill->setText(typed.contains(u"%1"_s) ? typed.arg(Server.Base()) : typed);
    QTest::mouseClick(Bar->B_Fill, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Bar->IsBusy(), LookupMs);

    QVERIFY2(!Bar->L_Status->text().isEmpty(), "nothing said");
    QVERIFY2(Bar->L_Status->text().startsWith(u"Filled from 127.0.0.1."_s),
             qPrintable(Bar->L_Status->text()));
    QCOMPARE(Window.Tabs->currentIndex(), tab);
    CitationFrame* Frame = Window.CitationPage(tab);
    const QStringList Filled = Frame->FilledLabels();
    for (const QString& Box : boxes) {
        const QString Label = Box.section(u'=', 0, 0);
        QVERIFY2(Frame->FieldBox(Label), qPrintable(Label));
        QCOMPARE(Frame->FieldBox(Label)->text(), Box.section(u'=', 1));
        QVERIFY2(Filled.contains(Label), qPrintable(Label));
    }
    // A new source never goes out under the name of the one before.
    QVERIFY(Window.E_Name->text().isEmpty());
    // The preview shows the filled citation; editing a box takes its mark.
    QVERIFY(Window.E_Preview->toPlainText().contains(Frame->E_title->text()));
    Frame->E_title->setFocus();
    QTest::keyClick(Frame->E_title, Qt::Key_End);
    QTest::keyClicks(Frame->E_title, u" (2)"_s);
    QVERIFY(!Frame->FilledLabels().contains(u"title"_s));
    QVERIFY(Messages.Entries.isEmpty());
}

void TestAutofillWindow::failuresAreSaidUnderTheBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("said"); // a part of the line under the box

    QTest::newRow("offline") << u"10.1126/science.169.3946.635"_s << true << u"offline"_s;
    QTest::newRow("not an identifier") << u"hello there"_s << false << QString();
    QTest::newRow("ISBN with a wrong check digit") << u"978-0-316-03057-2"_s << false << u"ISBN"_s;
}

void TestAutofillWindow::failuresAreSaidUnderTheBox() {
    QFETCH(QString, typed);
    QFETCH(bool, offline);
    QFETCH(QString, said);
    TempUser User;
    RecordingMessageSink Messages;
    PointServicesAt(offline ? ClosedAddress() : u"http://127.0.0.1:9"_s);
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    const int Tab = Window.Tabs->currentIndex();

    AutofillBar* Bar = Window.P_Autofill;
    Bar->E_Autofill->setText(typed);
    QTest::mouseClick(Bar->B_Fill, Qt::LeftButton);
    QVERIFY(Bar->IsBusy());
    QVERIFY(Bar->B_Cancel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!Bar->IsBusy(), LookupMs);

    // Said in a line under the box, never in a box that must be closed.
    QVERIFY(Bar->L_Status->isVisible());
    QVERIFY2(!Bar->L_Status->text().isEmpty(), "no message");
    if (!said.isEmpty())
        QVERIFY2(Bar->L_Status->text().contains(said, Qt::CaseInsensitive),
                 qPrintable(Bar->L_Status->text()));
    // In a colour that sets it apart as a problem.
    const QImage Shown = Bar->L_Status->grab().toImage();
    bool Red = false;
    for (int Y = 0; Y < Shown.height() && !Red; ++Y)
        for (int X = 0; X < Shown.width() && !Red; ++X) {
            const QColor C = Shown.pixelColor(X, Y);
            Red = C.red() > C.green() + 60 && C.red() > C.blue() + 60;
        }
    QVERIFY(Red);
    QVERIFY(Messages.Entries.isEmpty());
    // Nothing changed, and the window takes typing at once.
    QCOMPARE(Window.Tabs->currentIndex(), Tab);
    QVERIFY(Bar->B_Fill->isVisible());
    QTest::keyClicks(Window.CitationPage(ckWeb)->E_title, u"Still mine"_s);
    QCOMPARE(Window.CitationPage(ckWeb)->E_title->text(), u"Still mine"_s);
}

void TestAutofillWindow::cancelAnswersAtOnce() {
    TempUser User;
    RecordingMessageSink Messages;
    ReplayServer Server;
    Server.ServeSilently("/slow-page");
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));

    AutofillBar* Bar = Window.P_Autofill;
    Bar->E_Autofill->setText(Server.Base() + u"/slow-page"_s);
    QTest::mouseClick(Bar->B_Fill, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Server.Requests.isEmpty(), LookupMs); // the tool is waiting
    QVERIFY(Bar->IsBusy());
    QTest::mouseClick(Bar->B_Cancel, Qt::LeftButton);
    // At once: no turn of the event loop, no waiting for the tool to end.
    QVERIFY(!Bar->IsBusy());
    QVERIFY(Bar->B_Fill->isVisible());
    QVERIFY(!Bar->PB_Busy->isVisible());
    QVERIFY(Bar->L_Status->text().contains(u"cancelled"_s));
    QVERIFY(Messages.Entries.isEmpty());
}

void TestAutofillWindow::returnInTheBoxFills() {
    TempUser User;
    RecordingMessageSink Messages;
    PointServicesAt(ClosedAddress());
    TemplateStore Store;
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    AutofillBar* Bar = Window.P_Autofill;
    Bar->E_Autofill->setFocus();
    QTest::keyClicks(Bar->E_Autofill, u"10.1038/ng.3834"_s);
    QTest::keyClick(Bar->E_Autofill, Qt::Key_Return);
    // Return looked the identifier up; it did not press Create/copy.
    QVERIFY(Bar->IsBusy());
    QVERIFY(Window.CreatedFrame->Text().isEmpty());
    QVERIFY(Messages.Entries.isEmpty());
    QTest::keyClick(Bar->E_Autofill, Qt::Key_Escape);
    QVERIFY(!Bar->IsBusy());
}

QTEST_MAIN(TestAutofillWindow)
#include "tst_autofillwindow.moc"

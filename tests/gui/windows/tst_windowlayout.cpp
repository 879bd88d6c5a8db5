// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as users of each interface language see it: every control
// inside the window and no caption cut, at the size it opens with and at its
// smallest, and Tab walking each citation page as it is read.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "base/Translation.h"
#include "frames/CitationFrame.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "support/RecordingMessageSink.h"
#include "support/UseLanguage.h"
#include "widgets/AuthorGrid.h"
#include "widgets/Mnemonics.h"
#include "widgets/RequiredLineEdit.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

// The interface in Language, its catalogue read again.
void UseInterfaceLanguage(const QByteArray& Language) {
    UseLanguage(Language, QByteArray());
    InitTranslations(QStringLiteral(CITOMAT_LOCALE_DIR));
}

QString NameOf(const QWidget* W) {
    return W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className())
                                     : W->objectName();
}

// The controls a user sees: visible widgets that are not mere containers.
QList<QWidget*> ShownControls(QWidget* Root) {
    QList<QWidget*> Result;
    for (QWidget* W : Root->findChildren<QWidget*>()) {
        if (!W->isVisible() || W->isWindow())
            continue;
        if (qobject_cast<QLabel*>(W) || qobject_cast<QLineEdit*>(W) ||
            qobject_cast<QAbstractButton*>(W) || qobject_cast<AuthorGrid*>(W))
            Result.append(W);
    }
    return Result;
}

// Nothing outside the window, no caption shorter than its text, no caption
// over its box. The More part scrolls up and down but never sideways: its
// controls must fit its width.
void CheckFits(MainWindow& Window, CitationFrame* Frame, const QString& Where) {
    const QRect Client = Window.rect();
    const QWidget* Viewport = Frame->SA_More->viewport();
    for (QWidget* W : ShownControls(&Window)) {
        const QString What = Where + u": "_s + NameOf(W);
        if (Frame->P_More->isAncestorOf(W)) {
            const QRect R(W->mapTo(Viewport, QPoint(0, 0)), W->size());
            QVERIFY2(R.left() >= 0 && R.right() < Viewport->width(), qPrintable(What));
        } else {
            const QRect R(W->mapTo(&Window, QPoint(0, 0)), W->size());
            QVERIFY2(Client.contains(R), qPrintable(What));
        }
        if (auto* L = qobject_cast<QLabel*>(W)) {
            QVERIFY2(L->width() >= L->sizeHint().width(), qPrintable(What + u" is cut"_s));
            if (const QWidget* Box = L->buddy(); Box && Box->isVisible()) {
                const QRect BoxRect(Box->mapTo(&Window, QPoint(0, 0)), Box->size());
                const QRect Caption(L->mapTo(&Window, QPoint(0, 0)), L->size());
                QVERIFY2(!Caption.intersects(BoxRect), qPrintable(What + u" covers its box"_s));
            }
        }
    }
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void everythingFits_data();
    void everythingFits();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void tabClickLeadsToFirstField();
};

void TestWindowLayout::cleanup() {
    UseInterfaceLanguage("en");
}

void TestWindowLayout::everythingFits_data() {
    QTest::addColumn<QByteArray>("language");
    for (const char* Language : {"en", "de", "es", "fr", "it", "pt"})
        QTest::newRow(Language) << QByteArray(Language);
}

void TestWindowLayout::everythingFits() {
    QFETCH(QByteArray, language);
    UseInterfaceLanguage(language);
    TempUser User;
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    QCOMPARE(MnemonicSet::Strip(Window.CitationPage(0)->B_More->text()) == u"More fields"_s,
             language == "en");

    for (int Kind = 0; Kind < FormKindCount; ++Kind) {
        CitationFrame* Frame = Window.CitationPage(Kind);
        Window.Tabs->setCurrentWidget(Frame->parentWidget());
        Frame->ShowMore(true);
        const QSize Opened = Window.size();
        // As the window opens, then as small as it lets itself be made.
        for (const QSize& Size : {Opened, QSize(1, 1)}) {
            Window.resize(Size);
            QCoreApplication::processEvents();
            CheckFits(Window, Frame,
                      KindName(Frame->Kind()) + u" at "_s + QString::number(Window.width()) + u'x' +
                          QString::number(Window.height()));
        }
        // ... and larger, as the user drags it.
        const QSize Larger = Opened + QSize(200, 150);
        Window.resize(Larger);
        QCOMPARE(Window.size(), Larger);
        Window.resize(Opened);
        Frame->ShowMore(false);
    }
    QVERIFY(Messages.Entries.isEmpty());
}

void TestWindowLayout::tabFollowsReadingOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::newRow("web") << int(ckWeb) << u"E_url"_s;
    QTest::newRow("journal") << int(ckJournal) << u"E_title"_s;
    QTest::newRow("book") << int(ckBook) << u"E_title"_s;
    QTest::newRow("news") << int(ckNews) << u"E_url"_s;
}

// From the page's first field, Tab reaches every field the edition offers,
// each one right of the last on its line or on a later line, through the More
// part, and leaves the page only after its last field.
void TestWindowLayout::tabFollowsReadingOrder() {
    QFETCH(int, kind);
    QFETCH(QString, first);
    TempUser User;
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    MainWindow Window(Store);
    Window.CB_Language->setCurrentIndex(Store.Templates().IndexOfCode(u"en"_s));
    Window.selectLanguage();
    Window.show();
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    CitationFrame* Frame = Window.CitationPage(kind);
    Window.Tabs->setCurrentIndex(kind);
    Frame->ShowMore(true);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), Frame->findChild<QLineEdit*>(first));

    QSet<QWidget*> Expected;
    for (QLineEdit* Box : Frame->findChildren<QLineEdit*>())
        if (Box->isVisible() && Box->isEnabled() && Box->objectName().startsWith(u"E_"_s))
            Expected.insert(Box);

    QWidget* Previous = QApplication::focusWidget();
    QSet<QWidget*> Seen{Previous};
    auto Place = [&Window](QWidget* W) {
        // Where the widget's middle lies on the page as the user reads it.
        return W->mapTo(&Window, QPoint(W->width() / 2, W->height() / 2));
    };
    for (int Presses = 0; Presses < 200; ++Presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* W = QApplication::focusWidget();
        QVERIFY(W);
        // Inside a name grid, Tab walks the cells of the row it offers.
        for (QWidget* Up = W; Up; Up = Up->parentWidget())
            if (qobject_cast<AuthorGrid*>(Up)) {
                W = Up;
                break;
            }
        if (W == Previous)
            continue;
        if (!Frame->isAncestorOf(W))
            break;
        const QPoint A = Place(Previous);
        const QPoint B = Place(W);
        const bool SameLine = qAbs(A.y() - B.y()) < W->height() / 2;
        QVERIFY2(SameLine ? B.x() > A.x() : B.y() > A.y(),
                 qPrintable(NameOf(Previous) + u" then "_s + NameOf(W)));
        Seen.insert(W);
        Previous = W;
    }
    for (QWidget* Box : std::as_const(Expected))
        QVERIFY2(Seen.contains(Box), qPrintable(NameOf(Box) + u" is never reached"_s));
    QCOMPARE(Frame->Authors->RecordCount(), 0);
}

// A click on a tab brings the keyboard to the page's first field: what is
// typed next goes there, not into a box of another page.
void TestWindowLayout::tabClickLeadsToFirstField() {
    TempUser User;
    RecordingMessageSink Messages;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    MainWindow Window(Store);
    Window.show();
    QApplication::setActiveWindow(&Window);
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    QTabBar* Bar = Window.Tabs->tabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(ckBook).center());
    QCOMPARE(Window.Tabs->currentIndex(), int(ckBook));
    QTest::keyClicks(QApplication::focusWidget(), u"Iliad"_s);
    QCOMPARE(Window.CitationPage(ckBook)->E_title->text(), u"Iliad"_s);
    QCOMPARE(Window.CitationPage(ckWeb)->E_url->text(), QString());

    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(ckWeb).center());
    QCOMPARE(QApplication::focusWidget(), Window.CitationPage(ckWeb)->E_url);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real desktop (an X server with a window manager, see
// run-desktop.sh): what only a window manager decides, stacking and placement.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "files/TypedIniFile.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "widgets/WidgetMessageSink.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

// The share of pixels of W that the screen shows at the same place.
double ShareOnScreen(QWidget* W) {
    const QImage Own = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect At(W->mapToGlobal(QPoint(0, 0)), W->size());
    const QImage Screen = W->screen()
                              ->grabWindow(0, At.x(), At.y(), At.width(), At.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (Screen.size() != Own.size())
        return 0;
    qint64 Same = 0;
    for (int Y = 0; Y < Own.height(); ++Y)
        for (int X = 0; X < Own.width(); ++X)
            Same += Own.pixel(X, Y) == Screen.pixel(X, Y);
    return double(Same) / (qint64(Own.width()) * Own.height());
}

// Lets the window manager place, frame and map what was just shown.
void Settle() {
    QTest::qWait(400);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageInFrontOfTheWindow();
    void positionSurvivesRestarts();
};

void TestDesktop::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == u"xcb"_s, "run this test with run-desktop.sh");
}

// Create/copy on an empty form says why in a box that the user sees: in front
// of the main window, which stays on top of others.
void TestDesktop::messageInFrontOfTheWindow() {
    TempUser User;
    WidgetMessageSink Sink;
    MessageSink* Before = SetMessageSink(&Sink);
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    MainWindow Window(Store);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    Settle();

    // Polls inside the message's own event loop, and always ends it.
    QString Shown;
    bool Owned = false;
    double Share = 0;
    QTimer Poll;
    Poll.setInterval(100);
    connect(&Poll, &QTimer::timeout, this, [&] {
        auto* Box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!Box || !Box->windowHandle() || !Box->windowHandle()->isExposed())
            return;
        Poll.stop();
        Settle();
        Shown = QString::fromLatin1(Box->metaObject()->className());
        Owned = Box->windowHandle()->transientParent() == Window.windowHandle();
        Share = ShareOnScreen(Box);
        // Answered as the user would, with its (only) button.
        if (auto* Ok = Box->findChild<QPushButton*>())
            Ok->click();
        else
            Box->accept();
    });
    Poll.start();
    QTest::mouseClick(Window.B_Create, Qt::LeftButton);
    QVERIFY2(!Shown.isEmpty(), "no message");
    QVERIFY2(Owned, qPrintable(Shown));
    QVERIFY2(Share > 0.95, qPrintable(Shown + u": "_s + QString::number(Share)));
    SetMessageSink(Before);
}

// Ten starts and exits leave the window where the user put it.
void TestDesktop::positionSurvivesRestarts() {
    TempUser User;
    QPoint First;
    for (int Run = 0; Run < 10; ++Run) {
        {
            TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
            MainWindow Window(Store);
            Window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Window));
            Settle();
            if (Run == 0) {
                Window.move(Window.pos() + QPoint(37, 23));
                Settle();
                First = Window.geometry().topLeft();
            }
            QCOMPARE(Window.geometry().topLeft(), First);
            QVERIFY(Window.close());
        }
        const TypedIniFile Ini(User.File(u"citomat.ini"_s));
        QCOMPARE(QPoint(Ini.ReadInteger(u"PS_Main"_s, u"X"_s, -1),
                        Ini.ReadInteger(u"PS_Main"_s, u"Y"_s, -1)),
                 First);
    }
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"

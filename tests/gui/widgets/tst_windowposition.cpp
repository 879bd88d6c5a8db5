// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement: what is stored, and the limits against the primary screen.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "files/TypedIniFile.h"
#include "widgets/WindowPosition.h"

using namespace Qt::StringLiterals;

// Checks how WindowPosition reads a position from ini text, limits it to the primary screen, moves
// a window there and writes it back. The load test feeds in one section per row and compares both
// the limited values and the place where the window ends up. The other test takes the position of
// one window, saves it and applies it to a second window of the same object name.
class TestWindowposition : public QObject {
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void saveAndRestore();
};

// The limits depend on the screen, so they are worked out at run time. On a screen of 1920 by
// 1080, a stored 99999 becomes X 1900 and Y 1060, and the window of 200 by 100 is placed at (1720,
// 980).
void TestWindowposition::load_data() {
    const QSize Screen = QGuiApplication::primaryScreen()->geometry().size();
    const int TitleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("hasValues");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("placed"); // where ApplyPosition puts the window
    // Without stored values X is -60, which means no position, and the window stays at (-1, -1),
    // where load() put it.
    QTest::newRow("first run") << QString() << false << -60 << 0 << QPoint(-1, -1);
    QTest::newRow("stored") << u"X=100\nY=50"_s << true << 100 << 50 << QPoint(100, 50);
    QTest::newRow("X of -60 or less is no position")
        << u"X=-200\nY=50"_s << false << -60 << 50 << QPoint(-1, -1);
    // Off the screen, the window comes wholly back onto it, below room for a
    // title bar.
    QTest::newRow("slightly off the left edge")
        << u"X=-30\nY=-5"_s << true << -30 << 0 << QPoint(0, TitleBar);
    QTest::newRow("beyond the right and bottom edges")
        << u"X=99999\nY=99999"_s << true << Screen.width() - 20 << Screen.height() - 20
        << QPoint(Screen.width() - 200, Screen.height() - 100);
    QTest::newRow("not numbers") << u"X=left\nY=top"_s << false << -60 << 0 << QPoint(-1, -1);
}

void TestWindowposition::load() {
    QFETCH(QString, section);
    QFETCH(bool, hasValues);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, placed);
    // Braces are needed: with round brackets this line would declare a function.
    TypedIniFile Ini{QString()};
    Ini.SetText(u"[PS_Main]\n"_s + section);
    QWidget Window;
    // The expected places in the table count on this size.
    Window.resize(200, 100);
    Window.move(-1, -1);
    WindowPosition Pos;
    QVERIFY(!Pos.ApplyPosition()); // no control yet
    Pos.SetControl(&Window);
    Pos.LoadFrom(Ini, u"PS_Main"_s);
    QCOMPARE(Pos.HasValues(), hasValues);
    QCOMPARE(Pos.X, x);
    QCOMPARE(Pos.Y, y);
    QCOMPARE(Pos.ApplyPosition(), hasValues);
    QCOMPARE(Window.pos(), placed);
}

void TestWindowposition::saveAndRestore() {
    QWidget Window;
    // Save uses the object name as the section name.
    Window.setObjectName(u"FCitomatic"_s);
    Window.move(120, 80);
    WindowPosition Pos;
    Pos.SetControl(&Window);
    Pos.TakePosition();
    QVERIFY(Pos.HasValues());
    TypedIniFile Ini{QString()};
    Pos.Save(Ini);
    QCOMPARE(Ini.ReadInteger(u"FCitomatic"_s, u"X"_s, 0), Pos.X);
    QCOMPARE(Ini.ReadInteger(u"FCitomatic"_s, u"Y"_s, 0), Pos.Y);

    WindowPosition Again;
    QWidget Other;
    // The same name lets Load find the section without being told.
    Other.setObjectName(u"FCitomatic"_s);
    Again.SetControl(&Other);
    Again.Load(Ini);
    QVERIFY(Again.ApplyPosition());
    QCOMPARE(Other.pos(), QPoint(Pos.X, Pos.Y));
}

QTEST_MAIN(TestWindowposition)
#include "tst_windowposition.moc"

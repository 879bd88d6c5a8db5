// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session that does not close the window: a real window program
// receives SIGTERM (log-out, shutdown), SIGHUP (a closed terminal) or SIGINT
// (Ctrl+C) right after a citation was added, and must keep it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "reliability/FaultKit.h"

using namespace Qt::StringLiterals;

class TestSessionend : public QObject {
    Q_OBJECT

private slots:
    void pageKeptOnSignal_data();
    void pageKeptOnSignal();
};

void TestSessionend::pageKeptOnSignal_data() {
    QTest::addColumn<int>("Signal");
    QTest::addColumn<bool>("Writable"); // else Save.txt is a folder: the page goes to a copy

    QTest::newRow("SIGTERM") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << true;
    QTest::newRow("SIGINT") << int(SIGINT) << true;
    QTest::newRow("SIGTERM, page file not writable") << int(SIGTERM) << false;
}

void TestSessionend::pageKeptOnSignal() {
    QFETCH(int, Signal);
    QFETCH(bool, Writable);
    QTemporaryDir Root;
    const QString Program = QStringLiteral(CITOMAT_TEST_SESSION_PATH);
    // With APPDATA set the program keeps its files in <APPDATA>/citomat.
    const QString Data = Root.filePath(u"config/citomat"_s);
    const QString Page = Data + u"/Save.txt"_s;
    QVERIFY(QDir().mkpath(Data));
    if (Writable)
        QVERIFY(WriteBytes(Page, "<ref>collected</ref>\r\n"));
    else
        QVERIFY(QDir().mkpath(Page));

    QProcess Session;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(u"APPDATA"_s, Root.filePath(u"config"_s));
    Env.insert(u"HOME"_s, Root.filePath(u"home"_s));
    Session.setProcessEnvironment(Env);
    Session.start(Program, {u"<ref>new</ref>"_s});
    QVERIFY(Session.waitForStarted(10000));
    while (!Session.canReadLine())
        QVERIFY2(Session.waitForReadyRead(30000), Session.readAllStandardError().constData());
    QCOMPARE(Session.readLine(), QByteArray("ready\n"));

    ::kill(pid_t(Session.processId()), Signal);
    QVERIFY(Session.waitForFinished(30000));
    const QByteArray Errors = Session.readAllStandardError();
    QCOMPARE(Session.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Session.exitCode(), 0);
    // The settings are written as at a normal close.
    QVERIFY(ReadBytes(Data + u"/"_s + QFileInfo(Program).completeBaseName() + u".ini"_s)
                .contains("FN="));
    if (Writable) {
        QCOMPARE(ReadBytes(Page), QByteArray("<ref>collected</ref>\r\n<ref>new</ref>"));
        return;
    }
    // The page's file could not be written: the page is in a copy beside it,
    // and standard error names it.
    const QStringList Copies = QDir(Data).entryList({u"Citomat unsaved page *.txt"_s});
    QCOMPARE(Copies.size(), 1);
    QCOMPARE(ReadBytes(QDir(Data).filePath(Copies.constFirst())),
             QByteArray("\xEF\xBB\xBF<ref>new</ref>"));
    QVERIFY2(Errors.contains(Copies.constFirst().toLocal8Bit()), Errors.constData());
}

QTEST_GUILESS_MAIN(TestSessionend)
#include "tst_sessionend.moc"

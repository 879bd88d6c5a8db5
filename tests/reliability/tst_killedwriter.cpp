// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed at any moment: the settings file and the Created page, saved
// over and over through the program's writers by a real process that is killed
// many times at random moments, must each time hold exactly the old or the new
// content, never a mix or a cut file, and killed saves must not leave more than
// their temporary file behind.
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include "reliability/FaultKit.h"

using namespace Qt::StringLiterals;

namespace {

// The two texts, A and B, that the writer saves in turn. Each is large enough
// for a save to take a while, ends with a line that names it, and differs from
// the other from the first line on and in length, so that a cut file or a mix
// of the two equals neither.

// INI text exactly as the settings file is written: sections, their keys, an
// empty line after each, CR LF line ends.
QString WriterIniText(char Which) {
    const int Sections = Which == 'A' ? 200 : 170;
    QString S;
    S.reserve(Sections * 3300);
    for (int I = 0; I < Sections; ++I) {
        S += QStringLiteral("[%1 section %2]\r\n").arg(QChar::fromLatin1(Which)).arg(I);
        for (int K = 0; K < 40; ++K)
            S += QStringLiteral("Key%1=value %2-%3-%1, caf\u00E9 \u0142\u00F3d\u017A\r\n")
                     .arg(K)
                     .arg(QChar::fromLatin1(Which))
                     .arg(I);
        S += QStringLiteral("\r\n");
    }
    S += QStringLiteral("[End]\r\nContent=%1\r\n\r\n").arg(QChar::fromLatin1(Which));
    return S;
}

// A Created page: one citation per line, CR LF between lines.
QString WriterPageText(char Which) {
    const int Lines = Which == 'A' ? 5000 : 4000;
    QString S;
    S.reserve(Lines * 90);
    for (int I = 0; I < Lines; ++I)
        S += QStringLiteral(
                 "<ref>{{cite web |url=http://example.org/%1/%2 |title=Caf\u00E9 %2 }}</ref>\r\n")
                 .arg(QChar::fromLatin1(Which))
                 .arg(I);
    S += QStringLiteral("End of content %1").arg(QChar::fromLatin1(Which));
    return S;
}

// Starts the writer and waits for its first completed save.
bool StartWriter(QProcess& Writer, const QStringList& Args) {
    Writer.start(QStringLiteral(CITOMAT_TEST_WRITER_PATH), Args);
    if (!Writer.waitForStarted(10000))
        return false;
    while (!Writer.canReadLine())
        if (!Writer.waitForReadyRead(10000))
            return false;
    return Writer.readLine() == "saved\n";
}

void Kill(QProcess& Writer) {
    ::kill(pid_t(Writer.processId()), SIGKILL);
    Writer.waitForFinished(10000);
}

} // namespace

class TestKilledwriter : public QObject {
    Q_OBJECT

private slots:
    void killedAtRandom_data();
    void killedAtRandom();
};

void TestKilledwriter::killedAtRandom_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kills");
    QTest::newRow("settings file") << u"ini"_s << u"citomat.ini"_s << 40;
    QTest::newRow("Created page") << u"page"_s << u"Save.txt"_s << 40;
}

void TestKilledwriter::killedAtRandom() {
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(int, kills);
    const bool Ini = mode == u"ini"_s;
    const QByteArray A = (Ini ? WriterIniText('A') : WriterPageText('A')).toUtf8();
    const QByteArray B = (Ini ? WriterIniText('B') : WriterPageText('B')).toUtf8();
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(u"files"_s), Path = Folder + u'/' + name;
    const QStringList Args = {mode, Path, Dir.filePath(u"a.txt"_s), Dir.filePath(u"b.txt"_s)};
    QVERIFY(QDir().mkpath(Folder));
    QVERIFY(WriteBytes(Args.at(2), A) && WriteBytes(Args.at(3), B));
    QVERIFY(WriteBytes(Path, B));

    // How long one save takes here: the kills fall within a few saves of the
    // first one, so that they land in every step of a save.
    QProcess Writer;
    QVERIFY2(StartWriter(Writer, Args), Writer.readAllStandardError().constData());
    QElapsedTimer Clock;
    Clock.start();
    int Saves = 0;
    while (Saves < 4 && Writer.waitForReadyRead(10000))
        while (Writer.canReadLine() && Writer.readLine() == "saved\n")
            ++Saves;
    QCOMPARE(Saves, 4);
    const qint64 SaveMicroseconds = Clock.nsecsElapsed() / 1000 / Saves;
    Kill(Writer);

    const quint32 Seed = QRandomGenerator::global()->generate();
    QRandomGenerator Random(Seed);
    const QRegularExpression TemporaryName(u"^"_s + QRegularExpression::escape(name) +
                                           u"\\.[A-Za-z0-9]{6}$"_s);
    int Old = 0, New = 0;
    for (int Round = 1; Round <= kills; ++Round) {
        QVERIFY2(StartWriter(Writer, Args), Writer.readAllStandardError().constData());
        QThread::usleep(Random.bounded(quint32(3 * SaveMicroseconds + 1)));
        Kill(Writer);
        QCOMPARE(Writer.exitStatus(), QProcess::CrashExit);

        const QByteArray Now = ReadBytes(Path);
        QVERIFY2(Now == A || Now == B,
                 qPrintable(
                     u"kill %1 (seed %2) left %3 bytes: %4 ... %5"_s.arg(Round)
                         .arg(Seed)
                         .arg(Now.size())
                         .arg(QString::fromUtf8(Now.left(40)), QString::fromUtf8(Now.right(40)))));
        (Now == A ? New : Old) += 1;
        QStringList Left = Entries(Folder);
        Left.removeOne(name);
        for (const QString& L : Left)
            QVERIFY2(TemporaryName.match(L).hasMatch(), qPrintable(L));
        // At most the temporary file of each killed save, the first one's included.
        QVERIFY2(Left.size() <= Round + 1, qPrintable(Left.join(u' ')));
    }
    QStringList Left = Entries(Folder);
    Left.removeOne(name);
    qInfo("%d kills, about %lld us per save: %d left content A, %d content B; %lld temporary "
          "files left",
          kills, SaveMicroseconds, New, Old, qlonglong(Left.size()));
}

QTEST_GUILESS_MAIN(TestKilledwriter)
#include "tst_killedwriter.moc"

// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs that made a fuzz target fail, fed again through the same entry
// functions (fuzz/FuzzEntries), so that the normal build keeps them fixed.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "FuzzEntries.h"
#include "TestConfig.h"

using namespace Qt::StringLiterals;

class TestFuzzregressions : public QObject {
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestFuzzregressions::replay_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("file"); // empty: the empty input
    const QDir Root(QStringLiteral(CITOMAT_SOURCE_DIR "/fuzz/regressions"));
    int Index = 0;
    for (const CitomatFuzz::FuzzTarget& T : CitomatFuzz::Targets()) {
        const QString Name = QString::fromLatin1(T.Name);
        QTest::addRow("%s: empty input", T.Name) << Index << QString();
        QStringList Files;
        QDirIterator It(Root.filePath(Name), QDir::Files | QDir::Hidden);
        while (It.hasNext())
            Files.append(It.next());
        Files.sort();
        for (const QString& F : Files)
            QTest::addRow("%s: %s", T.Name, qPrintable(QFileInfo(F).fileName())) << Index << F;
        ++Index;
    }
}

void TestFuzzregressions::replay() {
    QFETCH(int, target);
    QFETCH(QString, file);
    QByteArray Data;
    if (!file.isEmpty()) {
        QFile F(file);
        QVERIFY2(F.open(QIODevice::ReadOnly), qPrintable(F.errorString()));
        Data = F.readAll();
    }
    const CitomatFuzz::FuzzTarget& T = CitomatFuzz::Targets()[size_t(target)];
    try {
        T.Run(Data);
    } catch (const std::exception& E) {
        QFAIL(E.what());
    }
}

// One target drives a page of the window, which needs the widget application.
QTEST_MAIN(TestFuzzregressions)
#include "tst_fuzzregressions.moc"

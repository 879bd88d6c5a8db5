/*
 * Runs a test class without test functions under a QCoreApplication.
 */
#include <QTest>

class Tst_tst_appfolders : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_appfolders)
#include "tst_appfolders.moc"

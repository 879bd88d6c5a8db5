/*
 * Runs a Qt Test class under the application type QTEST_MAIN selects.
 */
#include <QTest>

class Tst_tst_dmarrref : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_dmarrref)
#include "tst_dmarrref.moc"

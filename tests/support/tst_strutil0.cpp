/*
 * Test program with no GUI application and no test functions declared.
 */
#include <QTest>

class Tst_tst_strutil0 : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_strutil0)
#include "tst_strutil0.moc"

/*
 * Builds a Qt Test program whose class declares no test slots.
 */
#include <QTest>

class Tst_tst_basewindows : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_basewindows)
#include "tst_basewindows.moc"

/*
 * Makes a standalone Qt Test program that needs no GUI application.
 */
#include <QTest>

class Tst_tst_convert : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_convert)
#include "tst_convert.moc"

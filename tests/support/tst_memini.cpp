/*
 * Starts a test program without a GUI; its class declares no tests.
 */
#include <QTest>

class Tst_tst_memini : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_memini)
#include "tst_memini.moc"

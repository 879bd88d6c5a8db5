/*
 * Starts a test program through QTEST_MAIN; its class declares no tests.
 */
#include <QTest>

class Tst_tst_messageform : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_messageform)
#include "tst_messageform.moc"

/*
 * Starts Qt Test on a class that declares no test slots.
 */
#include <QTest>

class Tst_tst_created : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_created)
#include "tst_created.moc"

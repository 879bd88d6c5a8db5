/*
 * Wraps one Qt Test class in a program without a GUI.
 */
#include <QTest>

class Tst_tst_reccite : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_reccite)
#include "tst_reccite.moc"

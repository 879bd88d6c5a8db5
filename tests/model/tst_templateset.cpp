/*
 * Hands one Qt Test class to a main without a GUI.
 */
#include <QTest>

class Tst_tst_templateset : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_templateset)
#include "tst_templateset.moc"

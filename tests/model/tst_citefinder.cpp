/*
 * Gives a Qt Test class its own program, with no GUI.
 */
#include <QTest>

class Tst_tst_citefinder : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_citefinder)
#include "tst_citefinder.moc"

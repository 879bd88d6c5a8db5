/*
 * Lets one Qt Test class run by itself, without a GUI.
 */
#include <QTest>

class Tst_tst_textactions : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_textactions)
#include "tst_textactions.moc"

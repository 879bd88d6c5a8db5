/*
 * Runs a Qt Test class as its own program, without a GUI.
 */
#include <QTest>

class Tst_tst_authors : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_authors)
#include "tst_authors.moc"

/*
 * Builds a separate Qt Test executable that runs without a GUI.
 */
#include <QTest>

class Tst_tst_reftocopy : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_reftocopy)
#include "tst_reftocopy.moc"

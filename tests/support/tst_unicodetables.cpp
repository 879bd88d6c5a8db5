/*
 * Builds a GUI-less test executable from a class declaring no tests.
 */
#include <QTest>

class Tst_tst_unicodetables : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_unicodetables)
#include "tst_unicodetables.moc"

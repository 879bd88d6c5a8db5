/*
 * Wraps a class without test functions in a GUI-less test program.
 */
#include <QTest>

class Tst_tst_translations : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_translations)
#include "tst_translations.moc"

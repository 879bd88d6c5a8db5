/*
 * Starts one Qt Test class from a generated, GUI-free main function.
 */
#include <QTest>

class Tst_tst_defaulttemplates : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_defaulttemplates)
#include "tst_defaulttemplates.moc"

/*
 * Runs a test class without test functions under QTEST_MAIN's application object.
 */
#include <QTest>

class Tst_tst_ctrlps : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_ctrlps)
#include "tst_ctrlps.moc"

#include <QTest>

class Tst_tst_cliconvert : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_cliconvert)
#include "tst_cliconvert.moc"

#include <QTest>

class Tst_tst_cli : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Tst_tst_cli)
#include "tst_cli.moc"

#include <QTest>

class Tst_tst_editamp : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_editamp)
#include "tst_editamp.moc"

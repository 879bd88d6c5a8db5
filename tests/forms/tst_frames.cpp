/*
 * Builds a Qt Test executable around a class declaring no test slots.
 */
#include <QTest>

class Tst_tst_frames : public QObject {
    Q_OBJECT
};

QTEST_MAIN(Tst_tst_frames)
#include "tst_frames.moc"

#include "toolkit/memo.h"

#include <QTest>

class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder() {}
};

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"

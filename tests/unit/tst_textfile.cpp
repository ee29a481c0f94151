#include "textfile/textfile.h"

#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

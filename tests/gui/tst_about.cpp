#include "guitest.h"

class Test_about : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder() {}
};

VERIMUND_GUI_TEST_MAIN(Test_about)
#include "tst_about.moc"

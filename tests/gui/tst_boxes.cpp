#include "guitest.h"

class Test_boxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholder() {}
};

VERIMUND_GUI_TEST_MAIN(Test_boxes)
#include "tst_boxes.moc"

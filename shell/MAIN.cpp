#include "shell/MAIN.h"

#include <QMdiArea>

namespace {
// The design place and outer size, in pixels at 96 dots per inch.
constexpr QRect kDesignFrame(194, 107, 591, 470);
} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_clientArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Verimund v1.0"));
    m_clientArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_clientArea);
    move(kDesignFrame.topLeft());
    resize(kDesignFrame.size());
}

#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's frame: one multiple-document window holding every Bible window and notes editor.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

    QMdiArea *clientArea() const { return m_clientArea; }

private:
    QMdiArea *m_clientArea;
};

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/printer.h"

#include <QFont>
#include <QObject>
#include <QPainter>
#include <functional>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace tk {

// A printer device over a QPrinter at high resolution, drawn with a QPainter while a job runs.
//
// The program has one current printer (current()), shared by every print: at first the system's
// default printer, after a confirmed TPrintDialog the printer, settings and copy count chosen there.
// Only one job of the program runs at a time, whichever TQtPrinter draws it.
//
// Failures, each a tk::AppError, all before a job has started:
//   "There is no default printer currently selected"  current(): no printer chosen yet and the system has no
//                                                     default printer (a default QPrinter would silently
//                                                     write a PDF file instead)
//   "Printing in progress"                            beginJob(): a job of the program is running
//   "Operation not supported on selected printer"     beginJob(): more than one copy is asked of a printer that
//                                                     cannot make copies itself (QPrinter::supportsMultipleCopies();
//                                                     every CUPS queue can, a PDF file printer cannot)
//   "Printer selected is not valid"                   beginJob(): the printer is gone from the system, or it
//                                                     cannot be opened for drawing (QPainter::begin fails)
// Once a job has started, failures of the drawing, page and job calls are ignored.
class TQtPrinter final : public TPrinterDevice
{
public:
    /// Draws on the caller's printer (kept by the caller, e.g. a PDF file printer).
    explicit TQtPrinter(QPrinter &printer);
    /// Ends a job that is still running.
    ~TQtPrinter() override;

    TQtPrinter(const TQtPrinter &) = delete;
    TQtPrinter &operator=(const TQtPrinter &) = delete;

    /// The program's current printer; made from the system's default printer at first use.
    static TQtPrinter &current();
    /// Whether a job of the program is running.
    static bool jobRunning();

    /// The QPrinter drawn on; do not change it while a job runs.
    QPrinter &printer() const { return *m_printer; }
    /// Whether this device's job is running.
    bool printing() const { return m_painter.isActive(); }

    void beginJob(const QString &documentName) override;
    void newPage() override;
    void endJob() override;

    int pageWidth() const override;
    int pageHeight() const override;
    int verticalDpi() const override;

    void selectFont(const PrintFont &font) override;
    int cellHeight() const override;
    int averageCharWidth() const override;
    QSize textExtent(QByteArrayView run) const override;
    CharExtents charExtents() const override;
    void drawText(int x, int y, QByteArrayView run) override;

private:
    friend class TPrintDialog;
    explicit TQtPrinter(std::unique_ptr<QPrinter> printer);
    /// Takes another QPrinter as the one drawn on (no job may be running).
    void replacePrinter(std::unique_ptr<QPrinter> printer);

    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer;
    QPainter m_painter;
    QFont m_font;
    QColor m_color = Qt::black;
};

// The printer dialog over Qt's: offers the choice of printer, the printer's own settings (its
// Properties page) and the copy count, opened on the current printer. The page range is fixed at
// all pages and printing to a file is not offered. A confirmed dialog makes its printer, settings and
// copy count the current printer's for every later print; a cancelled one changes nothing.
class TPrintDialog : public QObject
{
    Q_OBJECT

public:
    explicit TPrintDialog(QWidget *owner);

    /// Shows the dialog modally on the current printer; true when the user confirmed it. Fails before
    /// showing anything with "There is no default printer currently selected" (see TQtPrinter::current())
    /// or "Printing in progress" (a job runs on the current printer's settings).
    bool Execute();

    /// Tests can answer the dialog through its widgets: the hook runs once the dialog is shown.
    static void setShownHook(std::function<void(QPrintDialog &)> hook);

private:
    QWidget *m_owner;
};

} // namespace tk

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/printer.h"

// Passes every call on to another printer; a test or benchmark overrides the calls it watches.
class ForwardingPrinter : public tk::TPrinterDevice
{
public:
    // The wrapped printer is held by reference and not owned, so it must outlive this object;
    // every call lands on it.
    explicit ForwardingPrinter(tk::TPrinterDevice &printer) : m_printer(printer) {}

    void beginJob(const QString &documentName) override { m_printer.beginJob(documentName); }
    void newPage() override { m_printer.newPage(); }
    void endJob() override { m_printer.endJob(); }
    int pageWidth() const override { return m_printer.pageWidth(); }
    int pageHeight() const override { return m_printer.pageHeight(); }
    int verticalDpi() const override { return m_printer.verticalDpi(); }
    void selectFont(const tk::PrintFont &font) override { m_printer.selectFont(font); }
    int cellHeight() const override { return m_printer.cellHeight(); }
    int averageCharWidth() const override { return m_printer.averageCharWidth(); }
    // Measurements come from the wrapped printer unchanged, so text laid out through this wrapper
    // breaks lines and pages as it would on that device.
    QSize textExtent(QByteArrayView run) const override { return m_printer.textExtent(run); }
    tk::CharExtents charExtents() const override { return m_printer.charExtents(); }
    void drawText(int x, int y, QByteArrayView run) override { m_printer.drawText(x, y, run); }

protected:
    // Protected so a subclass's override can record a call and still pass it on here.
    tk::TPrinterDevice &m_printer;
};

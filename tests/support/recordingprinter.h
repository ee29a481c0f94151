// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/codepage.h"
#include "toolkit/core/printer.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

// The recording printer's page, resolution and font metrics, in device pixels.
struct RecordingMetrics
{
    int width = 4800; // printable area
    int height = 6600;
    int dpi = 600;
    int charWidth = 10;
    int textHeight = 20;
    int cellHeight = 25;
    int averageCharWidth = 10;
    int kerning = 0; // taken off a run's width for each character after its first, as kerning pairs do
};

// A printer that draws nothing and writes down every call a job makes on it, one readable line each:
//   "begin ''"  "font Arial 92"  "font Courier New 100 bold italic"  "text 320 22 'Genesis'"  "page"  "end"
// Calls made out of order (drawing outside a job, measuring before a font is selected) are written down
// as "error: ..." lines, so an exact comparison of the lines catches them. Font metrics are simple: every
// character is charWidth wide and textHeight high unless given its own size; a run is as wide as its
// characters together (less the kerning) and as high as its highest character. charExtents() gives
// every character's own size, so a run's estimate is its width before kerning.
class RecordingPrinter : public tk::TPrinterDevice
{
public:
    using Metrics = RecordingMetrics;

    // A job that makes more calls than this is taken for a layout that never ends: the call throws.
    static constexpr qsizetype MaxCalls = 100000;

    explicit RecordingPrinter(const Metrics &metrics = Metrics()) : m_metrics(metrics) {}

    /// Gives one character its own size.
    void setCharSize(char c, int width, int height) { m_sizes.insert(uchar(c), QSize(width, height)); }

    /// Every call made so far, in order.
    QStringList lines() const { return m_lines; }
    /// How often the printable width and height were read.
    int widthReads() const { return m_widthReads; }
    int heightReads() const { return m_heightReads; }
    /// How many runs were measured.
    qsizetype measurements() const { return m_measurements; }

    void beginJob(const QString &documentName) override
    {
        if (m_inJob)
            error(QStringLiteral("job begun twice"));
        m_inJob = true;
        record(QStringLiteral("begin '%1'").arg(documentName));
    }
    void newPage() override
    {
        checkJob("page");
        record(QStringLiteral("page"));
    }
    void endJob() override
    {
        checkJob("end");
        m_inJob = false;
        m_fontSelected = false;
        record(QStringLiteral("end"));
    }

    int pageWidth() const override
    {
        checkJob("page width read");
        ++m_widthReads;
        return m_metrics.width;
    }
    int pageHeight() const override
    {
        checkJob("page height read");
        ++m_heightReads;
        return m_metrics.height;
    }
    int verticalDpi() const override { return m_metrics.dpi; }

    void selectFont(const tk::PrintFont &font) override
    {
        checkJob("font");
        m_fontSelected = true;
        QString line = QStringLiteral("font %1 %2").arg(font.face).arg(font.pixelHeight);
        if (font.bold)
            line += QStringLiteral(" bold");
        if (font.italic)
            line += QStringLiteral(" italic");
        record(line);
    }
    int cellHeight() const override
    {
        checkFont("cell height read");
        return m_metrics.cellHeight;
    }
    int averageCharWidth() const override
    {
        checkFont("average width read");
        return m_metrics.averageCharWidth;
    }
    QSize textExtent(QByteArrayView run) const override
    {
        checkFont("text measured");
        ++m_measurements;
        int width = run.isEmpty() ? 0 : -m_metrics.kerning * int(run.size() - 1);
        int height = run.isEmpty() ? m_metrics.textHeight : 0;
        for (const char c : run) {
            const QSize size = m_sizes.value(uchar(c), QSize(m_metrics.charWidth, m_metrics.textHeight));
            width += size.width();
            height = qMax(height, size.height());
        }
        return QSize(width, height);
    }
    tk::CharExtents charExtents() const override
    {
        checkFont("extents read");
        tk::CharExtents extents;
        for (int c = 0; c < 256; ++c) {
            const QSize size = m_sizes.value(uchar(c), QSize(m_metrics.charWidth, m_metrics.textHeight));
            extents.advance[c] = size.width();
            extents.height[c] = size.height();
        }
        return extents;
    }
    void drawText(int x, int y, QByteArrayView run) override
    {
        checkFont("text drawn");
        record(QStringLiteral("text %1 %2 '%3'").arg(x).arg(y).arg(tk::codepage::decode(run)));
    }

private:
    void record(const QString &line) const
    {
        if (m_lines.size() >= MaxCalls)
            throw std::runtime_error("the print job never ends");
        m_lines.append(line);
    }
    void error(const QString &what) const { record(QStringLiteral("error: ") + what); }
    void checkJob(const char *what) const
    {
        if (!m_inJob)
            error(QLatin1String(what) + QStringLiteral(" outside a job"));
    }
    void checkFont(const char *what) const
    {
        checkJob(what);
        if (m_inJob && !m_fontSelected)
            error(QLatin1String(what) + QStringLiteral(" before a font was selected"));
    }

    Metrics m_metrics;
    QHash<uchar, QSize> m_sizes;
    mutable QStringList m_lines;
    mutable int m_widthReads = 0;
    mutable int m_heightReads = 0;
    mutable qsizetype m_measurements = 0;
    bool m_inJob = false;
    bool m_fontSelected = false;
};

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <array>

namespace tk {

/// A font as a print job selects it: typeface, style, character height in device pixels and colour.
struct PrintFont
{
    QString face;
    int pixelHeight = 0;
    bool bold = false;
    bool italic = false;
    quint32 argb = 0xFF000000; // the text's colour, alpha and red, green, blue from the top byte down
};

/// Every byte's extent in the selected font, in device pixels: a run is as high as its highest byte, and
/// about as wide as its bytes' advances added up (kerning makes it a little narrower as a rule).
struct CharExtents
{
    std::array<qreal, 256> advance{};
    std::array<int, 256> height{};
};

// A printer as a print job draws on it. Pages are measured in device pixels, with (0, 0) at the
// top-left corner of the printable area. Text is the program's 8-bit text. Starting a job can fail
// (tk::AppError); once it has started, failures of the drawing, page and job calls are ignored.
class TPrinterDevice
{
public:
    virtual ~TPrinterDevice() = default;

    /// Starts a job and begins its first page.
    virtual void beginJob(const QString &documentName) = 0;
    /// Ends the current page and begins the next.
    virtual void newPage() = 0;
    /// Ends the current page and hands the job to the printer.
    virtual void endJob() = 0;

    /// The printable area in device pixels.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    virtual int verticalDpi() const = 0;

    virtual void selectFont(const PrintFont &font) = 0;
    /// The selected font's cell height and average character width.
    virtual int cellHeight() const = 0;
    virtual int averageCharWidth() const = 0;
    /// The width and height of a run of characters in the selected font.
    virtual QSize textExtent(QByteArrayView run) const = 0;
    /// Each byte's advance and height in the selected font, so a layout can tell most runs that fit
    /// without measuring them.
    virtual CharExtents charExtents() const = 0;
    /// Draws a run with its top-left corner at (x, y).
    virtual void drawText(int x, int y, QByteArrayView run) = 0;
};

} // namespace tk

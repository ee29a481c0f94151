// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/core/printer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// How a note is placed on printed pages: one printed line per display row, from the top-left corner of
// the printable area downwards, page after page, with no margin, header or page number. Pure: numbers
// in, calls on an abstract printer out.
namespace notes {

/// The most characters of one row that are printed; the rest of a longer row is dropped.
inline constexpr qsizetype MaxPrintedRowLength = 4096;

/// A character height in screen pixels as a printer's device pixels, through whole points: points =
/// height * 72 / screenDpi, device pixels = points * printerDpi / 72, each rounded halves away from zero.
/// Equal resolutions (or a resolution that is not positive) keep the height unchanged.
int printPixelHeight(int screenPixelHeight, int screenDpi, int printerDpi);

/// The printing font for a text view's font (pixelHeight in screen pixels): same face and style, the
/// height as printPixelHeight gives it.
tk::PrintFont printFont(const tk::PrintFont &viewFont, int screenDpi, int printerDpi);

/// Where a tab at x moves the next run, tabWidth being 8 average character widths: the next multiple
/// of tabWidth after x, or the one after that when x lies one pixel before a multiple. A tab width
/// that is not positive leaves x where it is.
int tabStop(int x, int tabWidth);

/// Prints the rows as one job: starts it with an empty document name, selects the printing font for
/// viewFont (pixelHeight in pixels of a screen of screenDpi), prints each row (at most
/// MaxPrintedRowLength characters of it) followed by a new line, and ends the job, which always holds
/// at least one page. Tab (9) moves to the next tab stop, line feed (10) starts a new line, form feed
/// (12) a new page, carriage return (13) prints nothing; a run too wide for the page continues on the
/// next line, cut after the last character that fits.
void printNote(tk::TPrinterDevice &printer, const QList<QByteArray> &rows, const tk::PrintFont &viewFont,
               int screenDpi);

} // namespace notes

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/print/qtprinter.h"

#include "toolkit/core/apperror.h"
#include "toolkit/core/codepage.h"
#include "toolkit/boxes/modal.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLibrary>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTimer>

namespace tk {

namespace {

// The settings of a printer's own Properties page (its PPD choices, pages per sheet, banners), which
// Qt's CUPS support keeps as an engine property under this key (qcups_p.h, stable through Qt 6).
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

std::unique_ptr<TQtPrinter> &currentSlot()
{
    static std::unique_ptr<TQtPrinter> printer;
    return printer;
}

// The device whose job is running, if any: one job for the whole program.
const TQtPrinter *&runningJob()
{
    static const TQtPrinter *device = nullptr;
    return device;
}

std::function<void(QPrintDialog &)> &shownHook()
{
    static std::function<void(QPrintDialog &)> hook;
    return hook;
}

// A CUPS queue's default orientation. Qt takes a printer's paper and two-sided defaults over but not its
// orientation, and a job sent without one keeps the queue's: a page laid out upright would be turned on
// the paper. CUPS keeps the default as the destination option "orientation-requested" (4 and 5 are the
// two landscapes); libcups is read where it is, as Qt's own CUPS support loads it.
QPageLayout::Orientation defaultOrientation(const QString &printerName)
{
    struct CupsOption
    {
        char *name;
        char *value;
    };
    struct CupsDest
    {
        char *name;
        char *instance;
        int isDefault;
        int optionCount;
        CupsOption *options;
    };
    using GetNamedDest = CupsDest *(*)(void *, const char *, const char *);
    using FreeDests = void (*)(int, CupsDest *);
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto getNamedDest = reinterpret_cast<GetNamedDest>(cups.resolve("cupsGetNamedDest"));
    const auto freeDests = reinterpret_cast<FreeDests>(cups.resolve("cupsFreeDests"));
    if (!getNamedDest || !freeDests)
        return QPageLayout::Portrait;
    // Qt names a queue's instance as "queue/instance".
    const QStringList parts = printerName.split(QLatin1Char('/'));
    const QByteArray queue = parts.value(0).toLocal8Bit();
    const QByteArray instance = parts.value(1).toLocal8Bit();
    CupsDest *dest = getNamedDest(nullptr, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return QPageLayout::Portrait;
    QByteArray orientation;
    for (int i = 0; i < dest->optionCount; ++i) {
        if (qstrcmp(dest->options[i].name, "orientation-requested") == 0)
            orientation = dest->options[i].value;
    }
    freeDests(1, dest);
    return orientation == "4" || orientation == "5" ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void copyCupsOptions(const QPrinter &from, QPrinter &to)
{
    const QVariant options = const_cast<QPrinter &>(from).printEngine()->property(kCupsOptions);
    if (options.isValid())
        to.printEngine()->setProperty(kCupsOptions, options);
}

// The current printer's settings on a fresh printer, for the dialog to start from.
void copySettings(const QPrinter &from, QPrinter &to)
{
    if (from.outputFormat() == QPrinter::NativeFormat)
        to.setPrinterName(from.printerName());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setPageOrder(from.pageOrder());
    to.setDuplex(from.duplex());
    to.setColorMode(from.colorMode());
    copyCupsOptions(from, to);
}

// Qt's dialog with the page range taken away. Without QPrintDialog::PrintPageRange Qt 6 still shows
// the range group for CUPS (its server-side "Pages" and "Page Set" choices), so the group is hidden
// each time the dialog is shown, after Qt has set up its widgets, with "Print all" checked.
// It also notes whether the printer's Properties page was confirmed: Qt's Properties page starts from
// the driver's defaults, not from the printer's current paper and options, and applies them on every
// confirmation, so the current settings are kept unless the user confirmed that page.
class FixedRangePrintDialog : public QPrintDialog
{
public:
    FixedRangePrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
    {
        setObjectName(QStringLiteral("PrintDialog"));
        setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        setPrintRange(QAbstractPrintDialog::AllPages);
    }

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (visible) {
            if (auto *all = findChild<QRadioButton *>(QStringLiteral("printAll")))
                all->setChecked(true);
            if (auto *range = findChild<QGroupBox *>(QStringLiteral("gbPrintRange")))
                range->setVisible(false);
        }
    }

    bool propertiesConfirmed() const { return !m_confirmedProperties.isNull(); }

protected:
    void childEvent(QChildEvent *event) override
    {
        QPrintDialog::childEvent(event);
        if (event->type() != QEvent::ChildPolished)
            return;
        auto *page = qobject_cast<QDialog *>(event->child());
        if (!page || qobject_cast<QMessageBox *>(page) || page->property("tkWatched").toBool())
            return;
        page->setProperty("tkWatched", true);
        // Qt deletes the page when it is cancelled or another printer is picked, which clears the pointer.
        connect(page, &QDialog::accepted, this, [this, page] { m_confirmedProperties = page; });
    }

private:
    QPointer<QDialog> m_confirmedProperties;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// TQtPrinter

TQtPrinter::TQtPrinter(QPrinter &printer) : m_printer(&printer)
{}

TQtPrinter::TQtPrinter(std::unique_ptr<QPrinter> printer) : m_owned(std::move(printer)), m_printer(m_owned.get())
{}

TQtPrinter::~TQtPrinter()
{
    endJob();
}

TQtPrinter &TQtPrinter::current()
{
    std::unique_ptr<TQtPrinter> &slot = currentSlot();
    if (!slot) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw AppError(QStringLiteral("There is no default printer currently selected"));
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // Qt starts every printer on the paper of its own locale's choosing, upright; the printer's own
        // paper and orientation come first.
        printer->setPageSize(info.defaultPageSize());
        printer->setPageOrientation(defaultOrientation(info.printerName()));
        slot.reset(new TQtPrinter(std::move(printer)));
        // Freed with the application object, while Qt's printer support is still there.
        qAddPostRoutine([] { currentSlot().reset(); });
    }
    return *slot;
}

bool TQtPrinter::jobRunning()
{
    return runningJob() != nullptr;
}

void TQtPrinter::replacePrinter(std::unique_ptr<QPrinter> printer)
{
    Q_ASSERT(!printing());
    m_owned = std::move(printer);
    m_printer = m_owned.get();
}

void TQtPrinter::beginJob(const QString &documentName)
{
    if (jobRunning())
        throw AppError(QStringLiteral("Printing in progress"));
    if (m_printer->copyCount() > 1 && !m_printer->supportsMultipleCopies())
        throw AppError(QStringLiteral("Operation not supported on selected printer"));
    // A queue removed since it was chosen would take the job silently and print nothing.
    const bool gone = m_printer->outputFormat() == QPrinter::NativeFormat
        && QPrinterInfo::printerInfo(m_printer->printerName()).isNull();
    if (gone || !m_printer->isValid())
        throw AppError(QStringLiteral("Printer selected is not valid"));
    m_printer->setDocName(documentName);
    if (!m_painter.begin(m_printer))
        throw AppError(QStringLiteral("Printer selected is not valid"));
    runningJob() = this;
    m_painter.setPen(m_color);
    m_painter.setFont(m_font);
}

void TQtPrinter::newPage()
{
    if (m_painter.isActive())
        m_printer->newPage();
}

void TQtPrinter::endJob()
{
    if (m_painter.isActive())
        m_painter.end();
    if (runningJob() == this)
        runningJob() = nullptr;
}

int TQtPrinter::pageWidth() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}

int TQtPrinter::pageHeight() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
}

int TQtPrinter::verticalDpi() const
{
    return m_printer->logicalDpiY();
}

void TQtPrinter::selectFont(const PrintFont &font)
{
    QFont f(font.face);
    // On a printer's paint device a pixel size is in the device's own pixels.
    f.setPixelSize(qMax(1, font.pixelHeight));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    m_font = f;
    m_color = QColor::fromRgba(font.argb);
    if (m_painter.isActive()) {
        m_painter.setFont(m_font);
        m_painter.setPen(m_color);
    }
}

int TQtPrinter::cellHeight() const
{
    return QFontMetrics(m_font, m_printer).height();
}

int TQtPrinter::averageCharWidth() const
{
    return QFontMetrics(m_font, m_printer).averageCharWidth();
}

QSize TQtPrinter::textExtent(QByteArrayView run) const
{
    const QFontMetrics metrics(m_font, m_printer);
    return QSize(metrics.horizontalAdvance(codepage::decode(run)), metrics.height());
}

CharExtents TQtPrinter::charExtents() const
{
    // Each character measured as a run of its own, the way textExtent measures, but unrounded.
    const QFontMetricsF metrics(m_font, m_printer);
    const int height = QFontMetrics(m_font, m_printer).height();
    CharExtents extents;
    for (int byte = 0; byte < 256; ++byte) {
        extents.advance[byte] = metrics.horizontalAdvance(QString(codepage::toUnicode(uchar(byte))));
        extents.height[byte] = height;
    }
    return extents;
}

void TQtPrinter::drawText(int x, int y, QByteArrayView run)
{
    if (!m_painter.isActive() || run.isEmpty())
        return;
    // QPainter places text by its baseline.
    m_painter.drawText(x, y + QFontMetrics(m_font, m_printer).ascent(), codepage::decode(run));
}

// ---------------------------------------------------------------------------------------------------------------
// TPrintDialog

TPrintDialog::TPrintDialog(QWidget *owner) : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("PrintDialog"));
}

bool TPrintDialog::Execute()
{
    TQtPrinter &device = TQtPrinter::current();
    if (TQtPrinter::jobRunning())
        throw AppError(QStringLiteral("Printing in progress"));
    const QPrinter &now = device.printer();

    // The dialog works on a printer of its own, so a cancelled dialog changes nothing (Qt's dialog
    // switches its printer over as soon as another one is picked in its list).
    auto chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
    copySettings(now, *chosen);

    FixedRangePrintDialog dialog(chosen.get(), m_owner);
    if (shownHook())
        QTimer::singleShot(0, &dialog, [&dialog] { shownHook()(dialog); });
    const bool confirmed = modal::exec(dialog, m_owner) == QDialog::Accepted;
    if (!confirmed)
        return false;

    chosen->setPrintRange(QPrinter::AllPages);
    chosen->setPageRanges(QPageRanges());
    if (!dialog.propertiesConfirmed() && chosen->outputFormat() == QPrinter::NativeFormat
        && now.outputFormat() == QPrinter::NativeFormat && chosen->printerName() == now.printerName()) {
        chosen->setPageLayout(now.pageLayout());
        copyCupsOptions(now, *chosen);
    }
    device.replacePrinter(std::move(chosen));
    return true;
}

void TPrintDialog::setShownHook(std::function<void(QPrintDialog &)> hook)
{
    shownHook() = std::move(hook);
}

} // namespace tk

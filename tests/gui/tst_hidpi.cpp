// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a high-DPI screen (run at several QT_SCALE_FACTOR settings) the tool bar's pictures are drawn from
// their SVG at the screen's device pixel ratio: the button, as grabbed, holds the picture rendered at that
// many device pixels, pixel for pixel, and not a 16-pixel bitmap scaled up.
#include "guitest.h"
#include "shell/MAIN.h"
#include "toolkit/toolbar.h"

#include <QIcon>

namespace {

// Whether every opaque pixel of the picture appears unchanged somewhere in the grabbed button (its
// half-transparent edges are blended with the button's face and are left out).
bool holdsPicture(const QImage &button, const QImage &picture)
{
    for (int top = 0; top + picture.height() <= button.height(); ++top) {
        for (int left = 0; left + picture.width() <= button.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y) {
                for (int x = 0; same && x < picture.width(); ++x) {
                    const QRgb p = picture.pixel(x, y);
                    same = qAlpha(p) < 255 || button.pixel(left + x, top + y) == p;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

class TstHiDpi : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;

private Q_SLOTS:
    void initTestCase()
    {
        form = std::make_unique<TMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        idle();
        QCOMPARE(form->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    }
    void cleanupTestCase() { form.reset(); }

    void picturesAreDrawnAtTheDevicePixelRatio_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Open Bible") << "ToolButton1"
                                    << "7";
        QTest::newRow("Open Notes") << "ToolButton4"
                                    << "10";
        QTest::newRow("New Notes") << "ToolButton9"
                                   << "6";
        QTest::newRow("Copy, disabled") << "ToolButton5"
                                        << "1";
        QTest::newRow("Paste, disabled") << "ToolButton6"
                                         << "20";
        QTest::newRow("Tile, stacked, disabled") << "ToolButton10"
                                                 << "15";
        QTest::newRow("Tile, side by side, disabled") << "ToolButton11"
                                                      << "16";
        QTest::newRow("Cascade picture") << "ToolButton2"
                                         << "17";
        QTest::newRow("Exit") << "BCloseProgram"
                              << "exit";
    }
    void picturesAreDrawnAtTheDevicePixelRatio()
    {
        QFETCH(QString, control);
        QFETCH(QString, picture);
        QAbstractButton *button = form->ToolBar2->button(control);
        QVERIFY(button);
        const qreal ratio = button->devicePixelRatio();
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QImage expected = QIcon(QStringLiteral(":/images/%1.svg").arg(picture))
                                    .pixmap(QSize(16, 16), ratio, mode)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(expected.width(), qRound(16 * ratio));
        QVERIFY2(
            holdsPicture(shown, expected),
            qPrintable(QStringLiteral("%1 does not show the %2 pixel picture").arg(control).arg(expected.width())));
    }
};

VERIMUND_GUI_TEST_MAIN(TstHiDpi)
#include "tst_hidpi.moc"

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a high-DPI screen (run at several QT_SCALE_FACTOR settings) the tool bar's pictures are drawn from
// their SVG at the screen's device pixel ratio: the button, as grabbed, holds the picture rendered at that
// many device pixels, pixel for pixel, and not a 16-pixel bitmap scaled up. The About box's rights line,
// laid out in the box's fixed places, shows whole inside its panel at every ratio.
#include "guitest.h"
#include "shell/MAIN.h"
#include "shell/about.h"
#include "shell/program.h"
#include "toolkit/menus/toolbar.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QScopeGuard>
#include <QtMath>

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

class TestHiDpi : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> program;
    TMainForm *form = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        program = std::make_unique<Program>();
        form = &program->mainForm();
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        idle();
        QCOMPARE(form->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    }
    void cleanupTestCase() { program.reset(); }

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

    void aboutRightsLineFitsItsPanel()
    {
        TAboutBox &about = program->aboutBox();
        about.show();
        const auto hideAgain = qScopeGuard([&about] { about.hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto *panel = about.findChild<QFrame *>(QStringLiteral("Panel2"));
        auto *line = about.findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(panel && line);
        QCOMPARE(panel->geometry(), QRect(8, 72, 337, 22));
        // In the box's own pixels: the label holds its whole text and lies inside the panel's sunken edge.
        QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(),
                 qPrintable(QStringLiteral("\"%1\" is wider than its label").arg(line->text())));
        QVERIFY2(panel->contentsRect().contains(line->geometry()),
                 qPrintable(QStringLiteral("the label reaches %1, the panel's inside ends at %2")
                                .arg(line->geometry().right())
                                .arg(panel->contentsRect().right())));

        // On the screen, in device pixels: the text's ink ends short of the panel's right edge, with silver
        // between them.
        const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal ratio = shown.devicePixelRatio();
        QCOMPARE(ratio, form->devicePixelRatio());
        const QColor silver(192, 192, 192);
        const int top = qCeil(2 * ratio), bottom = qFloor((panel->height() - 2) * ratio);
        const int left = qCeil(2 * ratio), right = qFloor((panel->width() - 2) * ratio);
        int inkRight = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (shown.pixelColor(x, y) != silver)
                    inkRight = qMax(inkRight, x);
            }
        }
        QVERIFY2(inkRight >= 0, "the rights line shows no text");
        QVERIFY2(inkRight < right - qCeil(2 * ratio),
                 qPrintable(QStringLiteral("the text's ink reaches device column %1 of %2").arg(inkRight).arg(right)));
    }
};

VERIMUND_GUI_TEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"

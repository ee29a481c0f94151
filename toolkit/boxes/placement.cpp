// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/boxes/placement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

namespace tk::placement {

namespace {

// The frame the window manager gave the last window placed here: the best guess for the next one.
QMargins &lastFrame()
{
    static QMargins frame;
    return frame;
}

// The window's frame as known now: none until the window manager has framed the shown window.
QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// One window's wanted place, kept until the window's real frame is known and the place corrected by it.
class Placement : public QObject
{
public:
    using Position = std::function<QPoint(const QSize &outer)>;

    static Placement *of(QWidget *window)
    {
        auto *placement = window->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly);
        return placement ? static_cast<Placement *>(placement) : new Placement(window);
    }

    void place(Position at, const QSize &outer)
    {
        m_at = std::move(at);
        m_outer = outer;
        QWidget *w = window();
        const bool framed = w->isVisible() && !frameOf(w).isNull();
        apply(framed ? frameOf(w) : lastFrame());
        // A window manager that frames the window corrects the guess once it has done so.
        m_pending = !framed;
    }

    std::optional<QPoint> lastPlace() const { return m_lastPlace; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (m_pending && !frameOf(window()).isNull()) {
                m_pending = false;
                lastFrame() = frameOf(window());
                if (window()->frameGeometry() != wanted(lastFrame()))
                    apply(lastFrame());
            }
            break;
        case QEvent::Hide:
            // Every way of closing passes here, also the owner's window hiding its dialog.
            m_pending = false;
            m_lastPlace = window()->frameGeometry().topLeft();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("tkPlacement");

    explicit Placement(QWidget *window) : QObject(window)
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }

    QWidget *window() const { return static_cast<QWidget *>(parent()); }

    QRect wanted(const QMargins &frame) const
    {
        const QSize outer = m_outer.isValid() ? m_outer : window()->size().grownBy(frame);
        return {m_at(outer), outer};
    }

    void apply(const QMargins &frame)
    {
        if (m_outer.isValid())
            window()->resize(m_outer.shrunkBy(frame));
        // A hidden window's place is its frame's: Qt's move() takes it so only before the window first
        // exists; afterwards move() adds the frame Qt knew last, which is stale while the window is hidden.
        const QPoint at = wanted(frame).topLeft();
        QWindow *handle = window()->windowHandle();
        if (handle && !window()->isVisible())
            handle->setFramePosition(at);
        else
            window()->move(at);
    }

    Position m_at;
    QSize m_outer;
    bool m_pending = false;
    std::optional<QPoint> m_lastPlace;
};

} // namespace

void setOuterGeometry(QWidget *window, const QRect &outer)
{
    Placement::of(window)->place([at = outer.topLeft()](const QSize &) { return at; }, outer.size());
}

void centre(QWidget *window, const QRect &area)
{
    Placement::of(window)->place(
        [area](const QSize &outer) {
            return QPoint(area.x() + qMax(0, (area.width() - outer.width()) / 2),
                          area.y() + qMax(0, (area.height() - outer.height()) / 2));
        },
        QSize());
}

void moveFrame(QWidget *window, const QPoint &topLeft)
{
    Placement::of(window)->place([topLeft](const QSize &) { return topLeft; }, QSize());
}

bool toLastPlace(QWidget *window)
{
    const std::optional<QPoint> last = Placement::of(window)->lastPlace();
    if (last)
        moveFrame(window, *last);
    return last.has_value();
}

} // namespace tk::placement

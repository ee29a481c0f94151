#include "toolkit/core/dispatch.h"

#include "toolkit/core/shortcut.h"

namespace tk::dispatch {

namespace {

constexpr quint16 kTab = 0x09;
constexpr quint16 kF4 = 0x73;
constexpr quint16 kF6 = 0x75;

} // namespace

bool isChildWindowKey(quint16 code)
{
    const quint16 plain = code & ~shortcut::Shift;
    return code == (shortcut::Ctrl | kF4) || plain == (shortcut::Ctrl | kF6) || plain == (shortcut::Ctrl | kTab);
}

Decision route(quint16 code, const Situation &situation, const Tables &tables,
               const std::function<bool(Step, qsizetype)> &tryRun)
{
    if (code == shortcut::None)
        return {Step::FocusedControl};
    if (situation.childExists && isChildWindowKey(code))
        return {Step::ChildWindowKey};

    if (situation.focusInChild) {
        const qsizetype i = tables.childCommands.indexOf(code);
        if (i >= 0 && tryRun(Step::ChildCommand, i))
            return {Step::ChildCommand, i};
    }
    if (situation.frameAcceptsInput) {
        const qsizetype item = tables.menuItems.indexOf(code);
        if (item >= 0)
            return {Step::MenuItem, item};
        const qsizetype i = tables.frameCommands.indexOf(code);
        if (i >= 0 && tryRun(Step::FrameCommand, i))
            return {Step::FrameCommand, i};
        if (!situation.focusInChild) {
            // A capital letter, typed with Shift, is the same access letter.
            const qsizetype button = tables.accessButtons.indexOf(code & ~(shortcut::Alt | shortcut::Shift));
            if (button >= 0 && (code & shortcut::Ctrl) == 0)
                return {Step::AccessButton, button};
        }
    }
    return {Step::FocusedControl};
}

} // namespace tk::dispatch

// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tk {

// What the window commands (Close, Cascade, the tilings, Minimize All, Arrange All) act on: the child
// windows of the program's frame. The frame registers itself as the target when it is made.
class WindowCommandTarget
{
public:
    virtual bool hasChildWindows() const = 0;
    virtual void cascade() = 0;
    virtual void tileHorizontally() = 0;
    virtual void tileVertically() = 0;
    virtual void minimizeAll() = 0;
    virtual void arrangeAll() = 0;
    virtual void closeActiveChild() = 0;

    /// The registered target, or nullptr before the frame is made and after it is gone.
    static WindowCommandTarget *current();

protected:
    WindowCommandTarget();
    virtual ~WindowCommandTarget();
};

} // namespace tk

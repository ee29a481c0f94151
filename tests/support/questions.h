// SPDX-FileCopyrightText: 2026 The Verimund developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's questions before it closes a window, as the tests expect them word for word.

#pragma once

#include <QString>

inline const QString kExitQuestion = QStringLiteral("Sluiten programma, gegevens gaan mogelijk verloren. Afsluiten?");
inline const QString kBibleQuestion = QStringLiteral("Sluiten Bijbelvertaling?");
inline const QString kNoteQuestion = QStringLiteral("Sluiten notiteblok, gegevens gaan mogelijk verloren. Afsluiten?");

#pragma once

#include <Qt>

namespace accounts {

// The account dialogs: modal, with a frame, a title and a window menu; no
// minimise, maximise or help button.
inline constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace accounts

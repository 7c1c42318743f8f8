#pragma once

#include "VDialogFlags.h"

namespace accounts {

// The account dialogs: modal, with a frame, a title and a window menu; no
// minimise, maximise or help button.
inline constexpr Qt::WindowFlags dialogFlags = vDialogFlags;

} // namespace accounts

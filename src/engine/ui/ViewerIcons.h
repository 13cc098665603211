#pragma once

#include <QIcon>

namespace desossa::ui {

enum class ViewerIcon { Find, Thumbnails, Up, Down, Close, First, Previous, Next, Last };

// The preview's icons, drawn as shapes at whatever size and pixel ratio they are shown, so they
// stay sharp on high-density screens.
QIcon viewerIcon(ViewerIcon icon);

}  // namespace desossa::ui

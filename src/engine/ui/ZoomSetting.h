#pragma once

namespace desossa::ui {

// How the viewer fits the pages; a percentage keeps its number apart.
enum class ZoomSetting { PageWidth, WholePage, Percentage };

}  // namespace desossa::ui

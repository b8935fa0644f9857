// Identifiers of the library's own resources (src/res/duredudi.rc), loaded
// with the library's module handle (core::ModuleHandle()).
#pragma once

// The column-resize cursor of the simple list view: 32 x 32, hot spot at
// the centre.
#define IDC_RESIZE_COLUMNS 103

# Sources of the sheet component. Core part: no widgets. Widget part: goes into the windows library.
set(SHEET_CORE_SOURCES
    framework/sheet/CellTextOrder.cpp
    framework/sheet/GridBlockAction.cpp
    framework/sheet/Sheet.cpp
    framework/sheet/SheetFileRead.cpp
    framework/sheet/SheetFileWrite.cpp
)
set(SHEET_WIDGET_SOURCES
)

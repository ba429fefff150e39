# Sources of the sheet component. Core part: no widgets. Widget part: goes into the windows library.
set(SHEET_CORE_SOURCES
    framework/sheet/CellTextOrder.cpp
    framework/sheet/GridBlockAction.cpp
    framework/sheet/PageText.cpp
    framework/sheet/Sheet.cpp
    framework/sheet/SheetFileRead.cpp
    framework/sheet/SheetFileWrite.cpp
    framework/sheet/SheetFonts.cpp
    framework/sheet/SheetPages.cpp
    framework/sheet/SheetRenderer.cpp
    framework/sheet/SheetTableModel.cpp
)
set(SHEET_WIDGET_SOURCES
    framework/sheet/SheetCellDelegate.cpp
    framework/sheet/SheetView.cpp
)

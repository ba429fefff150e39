# Sources of the sheet component. Core part: no widgets. Widget part: goes into the windows library.
set(SHEET_CORE_SOURCES
)
set(SHEET_WIDGET_SOURCES
)

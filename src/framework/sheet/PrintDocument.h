#pragma once

namespace qam {

class Sheet;

// What one print job holds: sheets one after another, each on as many pages as it takes. A window that prints
// its continuation pages on one sheet it keeps fills that sheet again for each page: the sheets are asked for in
// order (the same index may be asked again), and each is drawn before the next index is asked for.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    virtual int sheetCount() const = 0;
    virtual const Sheet &sheet(int index) = 0; // index from 0
};

// The usual document: one sheet.
class OneSheetDocument final : public PrintDocument {
public:
    explicit OneSheetDocument(const Sheet &sheet) : m_sheet(sheet) {}
    int sheetCount() const override { return 1; }
    const Sheet &sheet(int) override { return m_sheet; }

private:
    const Sheet &m_sheet;
};

} // namespace qam

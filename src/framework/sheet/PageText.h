#pragma once

#include <QString>

namespace qam {

// A header or footer line split by alignment. In page text, "/l", "/c" and "/r" put what follows them at the
// left, centre or right (text before any of them goes left), and "/p" is the page number.
struct PageTextParts {
    QString left;
    QString centre;
    QString right;

    bool operator==(const PageTextParts &) const = default;
};

PageTextParts expandPageText(const QString &pageText, int pageNumber);

} // namespace qam

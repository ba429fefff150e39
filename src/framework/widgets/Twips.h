#pragma once

#include <QRect>

namespace qam {

// Window positions and sizes are kept in twips, as the clinic's forms were drawn; 15 twips make one pixel.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace qam

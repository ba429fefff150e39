#pragma once

#include <QList>
#include <QString>

namespace qam {

// The order a block sort puts cell texts in: both texts numbers (thousands commas allowed) compare as numbers,
// otherwise as text; an empty text comes after every other. Returns <0, 0 or >0.
int compareCellTexts(const QString &a, const QString &b);

// Positions 0..keys.size()-1 ordered by their keys, equal keys keeping their order. A merge sort: it stays in
// bounds even though mixing numeric and text comparison is not a strict weak order.
QList<int> stableOrder(const QStringList &keys, bool ascending);

} // namespace qam

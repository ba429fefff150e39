/*
 * Orders cell texts the way a block sort does and turns that order into a permutation.
 * compareCellTexts puts empty texts last, compares two numeric texts by value and compares
 * anything else as case-sensitive text. stableOrder runs a bottom-up merge sort over positions
 * with it, so callers move their own rows by the returned indexes.
 */
#include "framework/sheet/CellTextOrder.h"

#include <QStringList>

#include <optional>

namespace qam {

namespace {

// Commas are dropped anywhere, not only as thousands separators, so "1,234" and "12,34" both read
// as the number 1234.
std::optional<double> asNumber(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

int compareCellTexts(const QString &a, const QString &b)
{
    // An empty a with a full b gives 1 - 0 = 1, so a goes after b; two empty texts are equal.
    if (a.isEmpty() || b.isEmpty())
        return int(a.isEmpty()) - int(b.isEmpty());
    const auto x = asNumber(a);
    const auto y = asNumber(b);
    if (x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    return QString::compare(a, b, Qt::CaseSensitive);
}

QList<int> stableOrder(const QStringList &keys, bool ascending)
{
    QList<int> order(keys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // b goes before a only when strictly smaller; ties keep the left run first, which makes the sort stable.
    const auto before = [&](int b, int a) {
        const int c = compareCellTexts(keys[b], keys[a]);
        return ascending ? c < 0 : c > 0;
    };
    QList<int> merged(order.size());
    for (qsizetype width = 1; width < order.size(); width *= 2) {
        for (qsizetype lo = 0; lo < order.size(); lo += 2 * width) {
            const qsizetype mid = std::min(lo + width, order.size());
            const qsizetype hi = std::min(lo + 2 * width, order.size());
            qsizetype i = lo, j = mid, out = lo;
            while (i < mid && j < hi)
                merged[out++] = before(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                merged[out++] = order[i++];
            while (j < hi)
                merged[out++] = order[j++];
        }
        // Every slot of merged is written again in each pass, so what the swap leaves in it from
        // the pass before does no harm.
        order.swap(merged);
    }
    return order;
}

} // namespace qam

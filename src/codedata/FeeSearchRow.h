#pragma once

#include "FeeItems.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;

namespace qam {

class Sheet;

// The fee search fields the fee tab, the favourite fees and the own fee items share: code, insurance code, Korean
// and English name (Enter searches on a filled one), the class and type filters (a new choice searches), the
// "복합조건" box and, where the tab has it, an own-only box. Laid out in one line of the parent at `top`.
class FeeSearchRow : public QObject {
    Q_OBJECT
public:
    FeeSearchRow(QWidget *parent, int top, const QString &ownOnlyCaption = {});

    QList<QLineEdit *> fields;          // code, insurance code, Korean name, English name
    QComboBox *classFilter = nullptr;
    QComboBox *typeFilter = nullptr;
    QCheckBox *combined = nullptr;
    QCheckBox *ownOnly = nullptr;       // null where the tab has none

    FeeSearch search() const;
    // Runs the search and fills a result grid with the found items as `grid` shows them. When more items match
    // than a grid lists, the progress bar says so.
    void fill(FeeTrigger trigger, FeeGrid grid, Sheet &results, QProgressBar *progress) const;

signals:
    void searchAsked(FeeTrigger trigger);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace qam

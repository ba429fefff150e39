#pragma once

#include "Favourites.h"
#include "FeeItems.h"
#include "framework/sheet/Sheet.h"

#include <QWidget>

class QProgressBar;

namespace qam {

class DiseaseFinder;
class FavouriteCollection;
class FeeSearchRow;
class SheetView;

// The favourite diseases ("병명모음") or fee items ("수가모음") of the code data window: the collection's grids
// above, the search below; a found row goes into the collection with a double click or Enter.
class FavouriteTab : public QWidget {
    Q_OBJECT
public:
    FavouriteTab(FavouriteKind kind, QProgressBar *progress, QWidget *parent = nullptr);
    ~FavouriteTab() override;

    FavouriteCollection &collection() const { return *m_collection; }
    // The disease search and classification browser (DisText20..23, Check6, vaSpread13, 12, 5 and 14); null on
    // the fee tab.
    DiseaseFinder *diseaseFinder() const { return m_diseases; }
    // The fee search (MediText17, 18, 19, 24, MediCombo(7), (8), Check5, Check9 "내껏만"); null on the disease tab.
    FeeSearchRow *feeSearch() const { return m_fees; }
    Sheet feeResults;                   // vaSpread11: the found fee items
    SheetView *vaSpread11 = nullptr;

    // The first visit of the tab in the window's life reads the collection (and the disease classification).
    void firstVisit();
    void addFound(int row);

private:
    FavouriteKind m_kind;
    QProgressBar *m_progress;
    FavouriteCollection *m_collection;
    DiseaseFinder *m_diseases = nullptr;
    FeeSearchRow *m_fees = nullptr;
    bool m_loaded = false;
};

} // namespace qam

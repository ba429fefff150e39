/*
 * Stacks one favourite collection above a search: a DiseaseFinder for the disease kind, or a fee
 * search row with its own results grid for the fee kind. A row chosen in either results grid
 * reaches addFound, which passes the code in its first column to the collection's add. firstVisit
 * reads the collection only on its first call, but it asks the disease finder to load its
 * classification on every call.
 */
#include "FavouriteTab.h"

#include "DiseaseFinder.h"
#include "FavouriteCollection.h"
#include "FeeSearchRow.h"
#include "TabControls.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

namespace qam {

namespace {
constexpr int collectionTop = 60, collectionHeight = 3750, searchTop = 3950;
} // namespace

FavouriteTab::FavouriteTab(FavouriteKind kind, QProgressBar *progress, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_progress(progress),
      m_collection(new FavouriteCollection(this, kind, collectionTop, collectionHeight))
{
    SheetView *found = nullptr;
    if (kind == FavouriteKind::Diseases) {
        m_diseases = new DiseaseFinder(this, progress, {.searchTop = searchTop, .browserTop = searchTop + 400,
                                                        .browserHeight = 2000, .resultsTop = searchTop + 2500,
                                                        .resultsHeight = 3150},
                                       false);
        found = m_diseases->vaSpread2;
    } else {
        m_fees = new FeeSearchRow(this, searchTop + 130, QStringLiteral("내껏만"));
        loadGridLayout(feeResults, QStringLiteral("datamedi.ss2"), 27);
        vaSpread11 = new SheetView(this);
        vaSpread11->setSheet(&feeResults);
        vaSpread11->setEditTriggers(QAbstractItemView::NoEditTriggers);
        vaSpread11->setGeometry(twipsRect(120, searchTop + 600, 14780, 5050));
        // The results are filled in the favourites grid's column layout, then focus moves to them
        // so a row can be chosen at once.
        connect(m_fees, &FeeSearchRow::searchAsked, this, [this](FeeTrigger trigger) {
            m_fees->fill(trigger, FeeGrid::Favourites, feeResults, m_progress);
            vaSpread11->setFocus();
        });
        found = vaSpread11;
    }
    onRowChosen(found, this, [this](int row) { addFound(row); });
}

// feeResults is a member, so the view is detached before the sheet is destroyed.
FavouriteTab::~FavouriteTab()
{
    if (vaSpread11)
        vaSpread11->setSheet(nullptr);
}

void FavouriteTab::firstVisit()
{
    if (m_diseases)
        m_diseases->loadClassification();
    if (m_loaded)
        return;
    m_loaded = true;
    m_collection->load();
}

void FavouriteTab::addFound(int row)
{
    const Sheet &found = m_diseases ? m_diseases->results : feeResults;
    if (row >= 1)
        m_collection->add(found.text(1, row));
}

} // namespace qam

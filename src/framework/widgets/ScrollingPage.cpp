#include "ScrollingPage.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace qam {

namespace {
// What the window manager adds around the client area: the title bar and the borders.
constexpr int frameHeight = 32;
constexpr int frameWidth = 8;
// Below this the form is no longer workable: the window then keeps at least this much and may overlap.
constexpr int smallestHeight = 420;
constexpr int smallestWidth = 640;

QWidget *pageOf(QWidget *window)
{
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("page"), Qt::FindDirectChildrenOnly);
    return area ? area->widget() : nullptr;
}

// A control moved onto the page keeps its place and whether it shows.
void moveOnto(QWidget *page, QWidget *control)
{
    const QRect place = control->geometry();
    const bool hidden = control->isHidden();
    control->setParent(page);
    control->setGeometry(place);
    control->setVisible(!hidden);
}
} // namespace

QScrollArea *putControlsOnScrollingPage(QWidget *window)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageContent"));
    page->setFixedSize(window->size());
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        if (!control->isWindow())
            moveOnto(page, control);
    }
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("page"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field, never to the page itself
    area->setWidget(page);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    // The field that takes the focus is scrolled into view, whether the user or the program moved it there.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, page](QWidget *, QWidget *now) {
        if (now && page->isAncestorOf(now))
            area->ensureWidgetVisible(now, 8, 8);
    });
    return area;
}

void putOnPage(QWidget *window, QWidget *control)
{
    if (QWidget *page = pageOf(window))
        moveOnto(page, control);
}

void limitWindowSize(QWidget *window, int maxWidth, int maxHeight)
{
    const QWidget *content = pageOf(window);
    if (!content)
        return; // a window without a scrolling page would be cut off
    const QSize page = content->size();
    // A page cut short gets a scroll bar beside it, which takes room of its own.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize most = page + QSize(bar, bar);
    int height = std::min(page.height(), std::max(smallestHeight, maxHeight - frameHeight));
    int width = std::min(height < page.height() ? most.width() : page.width(), std::max(smallestWidth, maxWidth - frameWidth));
    if (width < page.width())
        height = std::min(height + bar, std::max(smallestHeight, maxHeight - frameHeight));
    window->setMaximumSize(most);
    window->resize(width, height);
}

void fitWindowToScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    limitWindowSize(window, available.width(), available.height());
}

} // namespace qam

/*
 * Lets the style draw only the button's bevel, then paints the icon and the caption itself, so a
 * long caption can be split onto two lines.
 */
#include "CaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace qam {

QString CaptionButton::wrappedCaption(const QString &caption, int width) const
{
    // Hangul captions have no spaces to wrap at: break before a bracket, else between the middle syllables.
    const QFontMetrics metrics(font());
    // A caption that fits, or that already holds a line break, is drawn as given.
    if (metrics.horizontalAdvance(caption) <= width || caption.contains(u'\n'))
        return caption;
    if (const int space = caption.indexOf(u' '); space > 0)
        return caption.left(space) + u'\n' + caption.mid(space + 1);
    if (const int bracket = caption.indexOf(u'('); bracket > 0)
        return caption.left(bracket) + u'\n' + caption.mid(bracket);
    // Splits at the middle, with the extra character on the first line: 7 characters give (7 + 1)
    // / 2 = 4 on the first line and 3 on the second.
    const int middle = (caption.size() + 1) / 2;
    return caption.left(middle) + u'\n' + caption.mid(middle);
}

CaptionButton::CaptionButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon icon = option.icon;
    // Clearing the text and icon keeps the style from drawing them over the hand-drawn caption.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!icon.isNull()) {
        const QRect iconArea(area.left(), area.top() + 4, area.width(), option.iconSize.height());
        icon.paint(&painter, iconArea, Qt::AlignCenter);
        // The caption area starts 2 pixels below the icon.
        area.setTop(iconArea.bottom() + 2);
    }
    // A disabled button draws its caption in the palette's placeholder colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    painter.drawText(area, Qt::AlignCenter, wrappedCaption(caption, area.width()));
}

} // namespace qam

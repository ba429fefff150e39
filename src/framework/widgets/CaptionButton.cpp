#include "CaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace qam {

CaptionButton::CaptionButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!option.icon.isNull()) {
        const QRect iconArea(area.left(), area.top(), area.width(), option.iconSize.height() + 4);
        option.icon.paint(&painter, iconArea, Qt::AlignCenter);
        area.setTop(iconArea.bottom());
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

} // namespace qam

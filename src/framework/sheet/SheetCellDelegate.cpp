/*
 * Maps a cell's model roles onto editing and drawing. createEditor picks a combo box for drop-down
 * cells and a frameless line edit for edit cells, adding a byte-length validator when the cell has
 * an edit length. Static and check-box cells get no editor. setEditorData and setModelData move
 * the text through Qt::EditRole, choosing their branch by which editor widget they were handed.
 * initStyleOption sets wrapping per cell, and paint lets the base class draw the cell before
 * stroking the cell's borders on top.
 */
#include "framework/sheet/SheetCellDelegate.h"

#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/widgets/ByteLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace qam {

QWidget *SheetCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto type = CellType(index.data(SheetTableModel::CellTypeRole).toInt());
    if (type == CellType::ComboBox) {
        auto *combo = new QComboBox(parent);
        combo->addItems(index.data(SheetTableModel::ItemsRole).toStringList());
        return combo;
    }
    // Static and check-box cells return no editor, so the view opens nothing when the user tries
    // to edit them.
    if (type != CellType::Edit)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    const int length = index.data(SheetTableModel::EditLengthRole).toInt();
    // An edit length of 0 means no limit, so no validator. The validator is parented to the edit
    // and goes away with it.
    if (length > 0)
        edit->setValidator(new ByteLengthValidator(length, edit));
    return edit;
}

void SheetCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // A text that is not among the items gives index -1, so the combo opens with no entry chosen.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findText(text));
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
}

void SheetCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void SheetCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The flag is cleared as well as set, so a cell without wrap stays on one line whatever the
    // option carried in.
    if (index.data(SheetTableModel::WordWrapRole).toBool())
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
}

void SheetCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QVariantList borders = index.data(SheetTableModel::BordersRole).toList();
    // A missing borders role, or a list of any other size, leaves just the base drawing.
    if (borders.size() != 4)
        return;
    const QRect r = option.rect;
    // The edges are in the order left, top, right, bottom. This matches the order of the borders
    // list entries, so index i pairs each edge with its weight.
    const QLine edges[] = {{r.topLeft(), r.bottomLeft()},
                           {r.topLeft(), r.topRight()},
                           {r.topRight(), r.bottomRight()},
                           {r.bottomLeft(), r.bottomRight()}};
    // The pen is saved and restored so the border pens do not leak into later painting by the
    // view.
    painter->save();
    for (int i = 0; i < 4; ++i) {
        const auto weight = BorderWeight(borders[i].toInt());
        if (weight == BorderWeight::None)
            continue;
        // A thick border is drawn with a 2-pixel pen and a thin one with a 1-pixel pen.
        painter->setPen(QPen(Qt::black, weight == BorderWeight::Thick ? 2 : 1));
        painter->drawLine(edges[i]);
    }
    painter->restore();
}

} // namespace qam

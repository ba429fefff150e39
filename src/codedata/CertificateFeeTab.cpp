/*
 * Shows the certificate fee table as a four-column grid and writes the typed fees back. load fills
 * m_items from LoadCertificateFees and mirrors it row for row into the sheet, leaving only the fee
 * column open to typing. save reads each fee cell back into a copy of m_items, hands the copy to
 * SaveFees and reloads when that succeeds. Grid rows and m_items have to stay aligned, so load
 * must run before save.
 */
#include "CertificateFeeTab.h"

#include "core/CertificateKinds.h"
#include "core/seams/Messages.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace qam {

namespace {
constexpr int kindCol = 1, itemCol = 2, feeCol = 3, capCol = 4;

QString kindCaption(const QString &kind)
{
    // The further-copy kind gets its own caption; every other kind is named by
    // certificateKindName.
    return kind == furtherCopyKind ? QStringLiteral("추가 사본") : certificateKindName(kind);
}

// "20,000", "20000", "20,000원" alike; nothing for what is not an amount.
std::optional<qint64> amountOf(const QString &text)
{
    QString digits = text.trimmed();
    // Grouping commas and the currency suffix are dropped before reading, so "20,000원" reads as
    // 20000. Empty or non-numeric text fails toLongLong and gives nullopt.
    digits.remove(u',').remove(QStringLiteral("원"));
    bool read = false;
    const qint64 won = digits.trimmed().toLongLong(&read);
    return read ? std::optional<qint64>(won) : std::nullopt;
}
} // namespace

CertificateFeeTab::CertificateFeeTab(QWidget *parent) : QWidget(parent)
{
    auto *caption = new QLabel(QStringLiteral("의료기관의 제증명수수료 항목 및 금액에 관한 기준(2017)의 상한 안에서 "
                                              "진료실의 수수료를 정합니다. 수수료 칸만 고칠 수 있습니다."),
                               this);
    caption->setGeometry(twipsRect(120, 90, 14000, 300));
    fees.setMaxCols(capCol);
    fees.setText(kindCol, 0, QStringLiteral("종류"));
    fees.setText(itemCol, 0, QStringLiteral("항목"));
    fees.setText(feeCol, 0, QStringLiteral("수수료(원)"));
    fees.setText(capCol, 0, QStringLiteral("상한(원)"));
    fees.setColumnWidth(kindCol, 60);
    fees.setColumnWidth(itemCol, 70);
    fees.setColumnWidth(feeCol, 30);
    fees.setColumnWidth(capCol, 30);
    feeGrid = new SheetView(this);
    feeGrid->setSheet(&fees);
    feeGrid->setGeometry(twipsRect(120, 450, 12000, 9000));
    saveButton = new QPushButton(QStringLiteral("저장"), this);
    saveButton->setGeometry(twipsRect(12300, 450, 1200, 400));
    connect(saveButton, &QPushButton::clicked, this, &CertificateFeeTab::save);
}

CertificateFeeTab::~CertificateFeeTab()
{
    // The view is a child that QWidget's destructor deletes after the member sheet is already
    // gone, so it lets go of the sheet here first.
    feeGrid->setSheet(nullptr);
}

void CertificateFeeTab::load()
{
    QString error;
    m_items = LoadCertificateFees(&error);
    // A read error is shown only when nothing came back; when some items are read, the error text
    // is not shown.
    if (m_items.isEmpty() && !error.isEmpty())
        showMessage(QStringLiteral("제증명수수료를 읽을 수 없습니다: %1").arg(error));
    const QLocale korean(QLocale::Korean);
    fees.setMaxRows(int(m_items.size()));
    // Sheet rows are 1-based under the header row 0, so grid row r shows m_items[r-1].
    for (int row = 1; row <= m_items.size(); ++row) {
        const CertificateFee &item = m_items.at(row - 1);
        fees.setText(kindCol, row, kindCaption(item.kind));
        fees.setText(itemCol, row, item.name);
        fees.setText(feeCol, row, korean.toString(item.fee));
        // A negative cap means there is none and shows as "없음". Amounts use Korean group
        // separators: 20000 shows as "20,000".
        fees.setText(capCol, row, item.cap < 0 ? QStringLiteral("없음") : korean.toString(item.cap));
        for (int col = kindCol; col <= capCol; ++col)
            fees.setLocked(col, row, col != feeCol);
        fees.setAlignment(feeCol, row, HAlign::Right);
        fees.setAlignment(capCol, row, HAlign::Right);
    }
}

bool CertificateFeeTab::save()
{
    // Pushes an edit still open in the cell editor into the sheet; otherwise the last typed fee
    // would be read as it was before.
    feeGrid->commitOpenEditor();
    QVector<CertificateFee> typed = m_items;
    for (int row = 1; row <= typed.size(); ++row) {
        const std::optional<qint64> won = amountOf(fees.text(feeCol, row));
        // The first unreadable fee stops the save before anything is stored, and the cursor is put
        // on that cell.
        if (!won) {
            showMessage(QStringLiteral("%1의 수수료 '%2'은(는) 금액이 아닙니다.").arg(typed[row - 1].name, fees.text(feeCol, row)));
            fees.setActiveCell(feeCol, row);
            return false;
        }
        typed[row - 1].fee = *won;
    }
    QString error;
    if (SaveFees(typed, &error) != 0) {
        showMessage(error);
        return false;
    }
    // Reloading rewrites the fees in their grouped form and keeps m_items equal to what was
    // stored.
    load();
    return true;
}

} // namespace qam

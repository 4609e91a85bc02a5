/*
 * Shows a fixed list of usage tips as one word-wrapped label in a modal window of fixed size.
 */
#include "closing/TipsWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvane {

TipsWindow::TipsWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("经验分享"));
    setFixedSize(380, 502);
    auto *text = new QLabel(tips(), this);
    text->setObjectName(QStringLiteral("透明标签1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFixedSize(360, 472);
    auto *layout = new QVBoxLayout(this);
    // Margins and label fill the window exactly: 8 + 360 + 12 = 380 across and 0 + 472 + 30 = 502
    // down. Neither grows with the text, so longer tips need all these sizes adjusted together.
    layout->setContentsMargins(8, 0, 12, 30);
    layout->addWidget(text);
}

QString TipsWindow::tips()
{
    // Each tip carries its number in its own text, so inserting or moving one means renumbering by
    // hand.
    const QStringList tips {
        QStringLiteral(
            "经验 1：每个编号可以保存十张凭证图片，但只有前两张会自动进入权债资产台账（应收、应付、专项资金、"
            "固定资产）。"),
        QStringLiteral("经验 2：与会计对账时，用台账查阅的条件查询，按现金收入、现金支出、银行收入或银行支出查找。"),
        QStringLiteral("经验 3：一张凭证既有银行又有现金时，分开各记一笔：银行部分记为银行收入，现金部分记为现金收入，"
                       "两个编号都写在凭证上；与之相关的支出另记一笔，另有编号。例如收回某单位欠款 5000 元，其中 "
                       "3000 元银行转账，2000 元以发票冲抵：转帐收入 3000 元记编号 12，现金收入 2000 元记编号 13，"
                       "凭证上写“12、13”；发票冲抵的 2000 元记一笔现金支出，编号 14。"),
        QStringLiteral("经验 4：相机和手机拍的照片可以直接作为凭证图片，领导和审计人员不用翻阅纸质凭证，就能查阅台账和"
                       "凭证图片。"),
        QStringLiteral(
            "经验 5：日记账可以与电子表格文件互相转换：导出的台账在手机上也能查看；电子表格台账按要求的列顺序"
            "整理好后，可以导入本系统。"),
    };
    return tips.join(QStringLiteral("\n\n"));
}

} // namespace tolvane
